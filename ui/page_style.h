#pragma once

#include <QProxyStyle>
#include <QRect>

// Puts the pages of a tab widget at one fixed rectangle, whatever the base style would
// choose, so that every child of a page stands where the layout tables put it. The tab
// strip above the pane is sized to match.
class PageStyle : public QProxyStyle {
 public:
  // page: the page's rectangle inside the tab widget; border: the pane's margin around it.
  PageStyle(const QRect& page, int border);

  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;

 private:
  QRect Pane() const;
  int TabHeight() const;

  QRect page_;
  int border_;
};
