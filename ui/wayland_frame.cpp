#include "wayland_frame.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

// The title bar: the caption in the middle; pressing anywhere else on it moves the window.
class TitleBar : public QWidget {
 public:
  explicit TitleBar(QWidget* frame) : QWidget(frame) {
    setObjectName(QStringLiteral("TitleBar"));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAccessibleName(QStringLiteral("Закрыть"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setIconSize(QSize(kButton - 6, kButton - 6));
    close->resize(kButton, kButton);
    connect(close, &QAbstractButton::clicked, frame, &QWidget::close);
    close_ = close;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    close_->move(width() - kButton - kRightMargin, (height() - kButton) / 2);
    QWidget::resizeEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QPalette::ColorGroup group =
        window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::WindowText));
    QFont caption = font();
    caption.setPixelSize(kCaptionPixels);
    painter.setFont(caption);
    const QRect room = rect().adjusted(kButton + kRightMargin, 0, -(kButton + kRightMargin), 0);
    painter.drawText(
        room, Qt::AlignCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room.width()));
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
      window()->windowHandle()->startSystemMove();
    }
  }

  // A double click maximises in other title bars; this window keeps its size.
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

 private:
  static constexpr int kButton = 24;
  static constexpr int kRightMargin = 4;
  static constexpr int kCaptionPixels = 14;
  QToolButton* close_;
};

}  // namespace

WaylandFrame::WaylandFrame(QWidget* content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), content_(content) {
  setWindowTitle(content->windowTitle());
  // The frame draws in the window's colours, not the desktop's.
  setPalette(content->palette());
  setWindowIcon(content->windowIcon());
  auto* title = new TitleBar(this);
  title->setGeometry(0, 0, content->width(), kTitleHeight);
  // Taking the window in moves the keyboard focus away from where it stood; it goes back.
  QWidget* focus = content->focusWidget();
  content->setParent(this, Qt::Widget);
  content->move(0, kTitleHeight);
  setFixedSize(content->width(), content->height() + kTitleHeight);
  if (focus != nullptr) {
    focus->setFocus(Qt::OtherFocusReason);
  }
}

WaylandFrame::~WaylandFrame() {
  content_->hide();
  content_->setParent(nullptr);
}

void WaylandFrame::closeEvent(QCloseEvent* event) {
  // The window ends what it runs when it is closed, framed or not.
  if (!content_->close()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}
