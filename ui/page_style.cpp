/*
 * Answers the tab widget's layout questions from one fixed page rectangle: the pane is that
 * rectangle grown by the border, and the tabs fill the space from the widget's top down to the
 * pane. Other elements and sizes are left to the base style.
 */
#include "page_style.h"

#include <QStyleOption>
#include <algorithm>

PageStyle::PageStyle(const QRect& page, int border) : page_(page), border_(border) {}

QRect PageStyle::Pane() const {
  return page_.adjusted(-border_, -border_, border_, border_);
}

// The selected tab reaches over the pane's top edge, as the base style draws it.
int PageStyle::TabHeight() const {
  return Pane().top() + baseStyle()->pixelMetric(PM_TabBarBaseOverlap);
}

QRect PageStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const {
  switch (element) {
    case SE_TabWidgetTabContents:
      return page_;
    case SE_TabWidgetTabPane:
      return Pane();
    case SE_TabWidgetTabBar: {
      int width = Pane().width() - 2 * border_;
      if (const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option)) {
        // No wider than the tabs themselves need; the cap, the pane less both borders, equals the
        // page's width.
        width = std::min(width, frame->tabBarSize.width());
      }
      return {Pane().left() + border_ / 2, 0, width, TabHeight()};
    }
    default:
      return QProxyStyle::subElementRect(element, option, widget);
  }
}

QSize PageStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  // Only the height is replaced, and it must match the tab bar rectangle's.
  if (type == CT_TabBarTab) {
    result.setHeight(TabHeight());
  }
  return result;
}
