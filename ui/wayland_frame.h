#pragma once

#include <QWidget>

// On Wayland the program draws its own title bar. Qt's drawn decoration there offers
// minimise and maximise to every window, and a window of fixed size can do neither; so on
// Wayland the window goes without that decoration and stands in this frame instead: a title
// bar with the caption and a close button, and the window below it at its own size. The
// frame lends the window back when it goes, so the window may outlive it.
class WaylandFrame : public QWidget {
 public:
  explicit WaylandFrame(QWidget* content);
  ~WaylandFrame() override;

  // The height of the title bar, which Qt's own decoration has too.
  static constexpr int kTitleHeight = 30;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* content_;
};
