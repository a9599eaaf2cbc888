// Writes the button pictures and the icons into a folder; run by the target
// regenerate-pictures, whose output is committed under ui/pictures/png.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <cstdio>

#include "drawing.h"
#include "ico_file.h"
#include "picture_files.h"

namespace {

// Reports a failure and returns it rather than ending the program, so main can go on with the
// remaining pictures.
bool Save(const QImage& image, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name);
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Drawing needs no screen; the offscreen platform keeps this runnable on a build server.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    // Must come before the QGuiApplication, which picks its platform while it is constructed. A
    // platform already chosen in the environment stays in force.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-pictures OUTPUT-FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // The path "." stands for the folder itself; missing parents are created too, and a folder that
  // already exists counts as success.
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "make-pictures: cannot create %s\n", argv[1]);
    return 1;
  }

  bool ok = true;
  for (const demo::Button button : {demo::Button::Start, demo::Button::Next, demo::Button::Stop,
                                    demo::Button::Auto, demo::Button::PauseAuto}) {
    for (const int side : picture_files::kButtonSides) {
      // The division gives the whole scales 1 and 2 for sides 24 and 48. Save stands left of && so
      // that it still runs after an earlier failure.
      ok = Save(drawing::DrawButton(button, side / drawing::kButtonSide), folder,
                picture_files::ButtonFileName(button, side)) &&
           ok;
    }
  }

  QList<QImage> icons;
  // The icons are collected in the order of kIconSides, smallest first, as IcoFile takes them.
  for (const int side : picture_files::kIconSides) {
    icons.append(drawing::DrawIcon(side));
    ok = Save(icons.back(), folder, picture_files::IconFileName(side)) && ok;
  }
  QFile ico(folder.filePath(QString::fromLatin1(picture_files::kIcoFileName)));
  if (!ico.open(QIODevice::WriteOnly) || ico.write(drawing::IcoFile(icons)) < 0) {
    std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(ico.fileName()));
    ok = false;
  }
  // One failed write is enough for exit code 1; a wrong call has already returned 2.
  return ok ? 0 : 1;
}
