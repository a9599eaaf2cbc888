// The output screen: the text box shows the scene's rows after every change of them.

#include "output_screen.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "screen_text.h"

class OutputScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheModelAfterEveryOperation() {
    QPlainTextEdit mOut;
    mOut.setReadOnly(true);
    OutputScreen view(&mOut);
    std::vector<std::string> shown{std::string()};
    demo::ScreenText screen(shown);
    demo::Scene scene;

    std::vector<std::function<void()>> ops;
    const auto run = [&] {
      ops.emplace_back([&] { screen.Clear(); });
      for (int i = 0; i <= 10; ++i) {
        ops.emplace_back([&, i] { screen.Write(i - 1); });
      }
      ops.emplace_back([&] { screen.EndLine(); });
      for (int i = 0; i <= 10; ++i) {
        ops.emplace_back([&] { screen.Write(9); });
      }
      ops.emplace_back([&] { screen.AddLine("Программа закончена..."); });
    };
    // A run stopped after three writes, then a complete one over what it left.
    ops.emplace_back([&] { screen.Clear(); });
    for (int v : {-1, 0, 1}) {
      ops.emplace_back([&, v] { screen.Write(v); });
    }
    ops.emplace_back([&] { screen.AddLine("Программа закончена..."); });
    run();

    for (std::size_t k = 0; k < ops.size(); ++k) {
      ops[k]();
      const demo::Scene before = scene;
      scene.screen = screen.Rows();
      view.Show(before, scene);
      const QString expected = QString::fromStdString(screen.Text("\n"));
      QVERIFY2(mOut.toPlainText() == expected,
               qPrintable(QStringLiteral("after operation %1").arg(k)));
      QCOMPARE(mOut.document()->blockCount(), static_cast<int>(screen.Rows().size()));
    }

    // The screen of a complete run, the open row as an empty last paragraph.
    const QStringList rows = {
        QStringLiteral(" -1  0  1  2  3  4  5  6  7  8  9"),
        QString(),
        QStringLiteral("  9  9  9  9  9  9  9  9  9  9  9"),
        QStringLiteral("Программа закончена..."),
        QString(),
    };
    QCOMPARE(mOut.toPlainText(), rows.join(u'\n'));
    QCOMPARE(mOut.document()->blockCount(), 5);
    QCOMPARE(mOut.document()->lastBlock().text(), QString());
  }
};

QTEST_MAIN(OutputScreenTest)
#include "output_screen_test.moc"
