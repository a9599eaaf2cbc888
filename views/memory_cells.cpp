/*
 * Puts a scene's captions and marks on cell widgets, using the fixed cells for the sample and a
 * freshly built set for a learner's program. Show is the way in: when the program changes it has
 * Lay rebuild the view and writes every cell, otherwise it writes only what differs. Lay takes its
 * measures from the sample's widgets, GroupsOf sorts the program's slots into groups, and LayAt
 * computes rectangles without making widgets, so several scales can be tried cheaply. One slot
 * number indexes the layout's cells, the scene's cells and own_ alike. BindArrayCells has to run
 * before a program is shown, since Lay builds nothing without the first array cell.
 */
#include "memory_cells.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "accessibility.h"
#include "cell_panel.h"

namespace {

// The captions over a learner's cells: the scalars, then each array by its name.
const QString kScalarsTitle = QStringLiteral("Переменные:");
QString ArrayTitle(const std::string& name) {
  return QStringLiteral("Массив %1:").arg(QString::fromStdString(name));
}

// What the sample's memory is drawn with, at the window's scale; a learner's cells are the
// same things, smaller where many must fit.
struct Metrics {
  // The numbers here are fallbacks: Lay replaces the cell size and margin with measured ones, and
  // the overlap and caption heights too where it finds the widgets to measure.
  int cellWidth = 60;
  int cellHeight = 57;
  int overlap = 3;  // neighbouring cells share their sunken edges
  int margin = 9;   // from the area's left edge to the first cell
  QFont caption;    // of a cell
  QFont index;      // of the numbers under the cells
  int indexHeight = 23;
  QFont title;  // "Массив А:"
  int titleHeight = 29;
};

// The font is taken by value, so the caller's stays as it was; the floor of 1 is there because Qt
// refuses a pixel size of zero or less.
QFont Sized(QFont font, int pixels) {
  font.setPixelSize(std::max(pixels, 1));
  return font;
}

// Rounds to the nearest pixel, halves away from zero: a length of 57 at scale 0.5 is 28.5 and
// becomes 29.
int At(double scale, int length) {
  return static_cast<int>(std::lround(scale * length));
}

// One group of cells as it is laid: the scalars, or one array.
struct Group {
  QString title;
  int first = 0;  // slot of its first cell
  int count = 0;
  bool grid = false;  // a two-dimensional array
  int rows = 1;
  int columns = 1;
  std::int32_t low[2] = {0, 0};
  std::vector<QString> labels;  // under each cell: a scalar's name, an element's index
  std::int64_t least = 0;       // the values its cells may show, for their width
  std::int64_t most = 0;
};

// A rectangle still without a widget. Only a Cell has a real slot, and its text stays empty
// because the scene supplies the caption later; the other kinds carry slot -1 and their text.
struct Placed {
  enum Kind { Cell, Title, Index, RowIndex } kind = Cell;
  int slot = 0;
  QString text;
  QRect rect;
};

// The fonts travel with the pieces so that Lay builds the widgets with the very fonts the
// rectangles were measured for.
struct Laid {
  std::vector<Placed> pieces;
  QSize size;
  QFont caption;
  QFont index;
  QFont title;
};

// The scalars take slots 0 to scalars - 1 as one group, and each array follows from its own
// first_cell. The value ranges are then gathered per slot and merged per group, so all cells of a
// group get one width.
std::vector<Group> GroupsOf(const demo::OwnProgram& program) {
  const lang::Layout& layout = program.layout;
  std::vector<Group> groups;
  if (program.scalars > 0) {
    Group scalars;
    scalars.title = kScalarsTitle;
    scalars.count = program.scalars;
    for (int k = 0; k < program.scalars; ++k) {
      scalars.labels.push_back(
          QString::fromStdString(layout.cells[static_cast<std::size_t>(k)].name));
    }
    groups.push_back(scalars);
  }
  for (const lang::Variable& variable : layout.variables) {
    // A variable without dimensions is a scalar and already stands in the first group.
    if (variable.dimensions == 0) {
      continue;
    }
    Group array;
    array.title = ArrayTitle(variable.name);
    array.first = variable.first_cell;
    array.count = variable.cell_count;
    array.grid = variable.dimensions == 2;
    array.low[0] = variable.low[0];
    array.low[1] = variable.low[1];
    if (array.grid) {
      array.rows = variable.high[0] - variable.low[0] + 1;
      array.columns = variable.high[1] - variable.low[1] + 1;
    }
    for (int k = 0; k < array.count; ++k) {
      // The sum is made in 64 bits, so an index near the top of the 32-bit range does not
      // overflow.
      array.labels.push_back(QString::number(static_cast<std::int64_t>(variable.low[0]) + k));
    }
    groups.push_back(array);
  }
  // Each group's cells are as wide as the widest value its run shows in them.
  std::vector<std::int64_t> least(layout.cells.size(), 0);
  std::vector<std::int64_t> most(layout.cells.size(), 0);
  for (std::size_t k = 0; k < layout.cells.size(); ++k) {
    // A cell without a starting value keeps the range 0 to 0 until an access widens it.
    if (layout.cells[k].start) {
      least[k] = most[k] = *layout.cells[k].start;
    }
  }
  for (const lang::Access& access : program.trace.accesses) {
    // An access that names no cell of the layout is passed over, as its number would index outside
    // both vectors.
    if (access.cell >= 0 && access.cell < static_cast<int>(least.size())) {
      const auto k = static_cast<std::size_t>(access.cell);
      least[k] = std::min<std::int64_t>(least[k], access.value);
      most[k] = std::max<std::int64_t>(most[k], access.value);
    }
  }
  for (Group& group : groups) {
    for (int k = group.first; k < group.first + group.count; ++k) {
      // The group's range starts at 0 to 0, so it always includes zero. Cells that start at 5 and
      // later hold -120 and 7 give -120 to 7, and the width then allows for "-120".
      group.least = std::min(group.least, least[static_cast<std::size_t>(k)]);
      group.most = std::max(group.most, most[static_cast<std::size_t>(k)]);
    }
  }
  return groups;
}

// The cells and captions at one scale of the sample's sizes, in rows no wider than width.
Laid LayAt(const std::vector<Group>& groups, const Metrics& m, double scale, int width) {
  // Groups are stacked downwards: y is the top of the next free row, and right collects the
  // farthest cell edge, from which the total width is made.
  Laid laid;
  // Below 12 pixels a caption stops being read at a glance; the cells stop shrinking too.
  laid.caption = Sized(m.caption, std::max(12, At(scale, m.caption.pixelSize())));
  // The floors also cover a font set in points, for which pixelSize() is -1: the index font then
  // becomes 10 pixels high, the other two 12.
  laid.index = Sized(m.index, std::max(10, At(scale, m.index.pixelSize())));
  laid.title = Sized(m.title, std::max(12, At(scale, m.title.pixelSize())));
  const QFontMetrics caption(laid.caption);
  const QFontMetrics index(laid.index);
  const int titleHeight = std::max(QFontMetrics(laid.title).height(), At(scale, m.titleHeight));
  const int indexHeight = std::max(index.height(), At(scale, m.indexHeight));
  const int overlap = std::max(1, At(scale, m.overlap));
  const int height = std::max(caption.height() + 8, At(scale, m.cellHeight));
  const int left = m.margin;
  int y = 0;
  int right = 0;
  for (const Group& group : groups) {
    const int widest =
        std::max({caption.horizontalAdvance(QString::number(group.least)),
                  caption.horizontalAdvance(QString::number(group.most)),
                  caption.horizontalAdvance(QString::fromUtf8(demo::kUnknownCaption))});
    // The caption inside the frame and bevel, with a little air.
    const int cell = std::max(At(scale, m.cellWidth), widest + 10);
    // The step from one cell to the next: 60 wide with an overlap of 3 puts them 57 apart, so each
    // lies over the last 3 pixels of its neighbour.
    const int pitch = cell - overlap;
    laid.pieces.push_back(
        {Placed::Title, -1, group.title,
         QRect(left, y, QFontMetrics(laid.title).horizontalAdvance(group.title), titleHeight)});
    y += titleHeight;
    if (group.grid) {
      // All row numbers share one column as wide as the widest of them, plus a gap of 6 pixels
      // before the cells.
      int rowLabel = 0;
      for (int r = 0; r < group.rows; ++r) {
        rowLabel = std::max(
            rowLabel,
            index.horizontalAdvance(QString::number(static_cast<std::int64_t>(group.low[0]) + r)));
      }
      rowLabel += 6;
      const int x0 = left + rowLabel;
      for (int c = 0; c < group.columns; ++c) {
        laid.pieces.push_back({Placed::Index, -1,
                               QString::number(static_cast<std::int64_t>(group.low[1]) + c),
                               QRect(x0 + c * pitch, y, cell, indexHeight)});
      }
      y += indexHeight;
      for (int r = 0; r < group.rows; ++r) {
        // The row number is centred on its cell's height: with a cell of 57 and a label of 23 it
        // starts 17 pixels down. Its width leaves out the gap of 6, so right-aligned text does not
        // touch the cell.
        laid.pieces.push_back(
            {Placed::RowIndex, -1, QString::number(static_cast<std::int64_t>(group.low[0]) + r),
             QRect(left, y + (height - indexHeight) / 2, rowLabel - 6, indexHeight)});
        for (int c = 0; c < group.columns; ++c) {
          // Elements are stored row by row: with first 4 and three columns, row 1 and column 2 is
          // slot 4 + 3 + 2 = 9.
          laid.pieces.push_back({Placed::Cell, group.first + r * group.columns + c, QString(),
                                 QRect(x0 + c * pitch, y, cell, height)});
        }
        y += height - overlap;
      }
      // Each row moved y on by its height less the overlap, so the last row's share is given back:
      // two rows of 57 with overlap 3 take 54 + 54 + 3 = 111.
      y += overlap;
      right = std::max(right, x0 + group.columns * pitch + overlap);
    } else {
      const int fit = std::max(1, (width - left + overlap) / pitch);
      // Rows of whole fives where more than ten fit, so the indexes are easy to follow.
      const int perRow = group.count <= fit ? group.count : fit >= 10 ? fit / 5 * 5 : fit;
      for (int k = 0; k < group.count; ++k) {
        const int column = k % perRow;
        // A new row begins before its first cell is placed, and the step includes the index line
        // under the previous row. The last row is accounted for after the loop.
        if (k > 0 && column == 0) {
          y += height + indexHeight;
        }
        const int x = left + column * pitch;
        laid.pieces.push_back(
            {Placed::Cell, group.first + k, QString(), QRect(x, y, cell, height)});
        laid.pieces.push_back({Placed::Index, -1, group.labels[static_cast<std::size_t>(k)],
                               QRect(x, y + height, cell, indexHeight)});
        right = std::max(right, x + cell);
      }
      y += height + indexHeight;
    }
    y += At(scale, 8);
  }
  laid.size = QSize(right + m.margin, y);
  return laid;
}

}  // namespace

// z_i must not be null, as it is used at once. The array cells stay null until BindArrayCells has
// found them.
MemoryCells::MemoryCells(QWidget* window, CellPanel* z_i) : window_(window), z_i_(z_i) {
  z_i_->setCell(demo::z_i);
}

MemoryCells::~MemoryCells() = default;

void MemoryCells::BindArrayCells() {
  for (int j = 0; j < static_cast<int>(ZA_.size()); ++j) {
    CellPanel* panel = window_->findChild<CellPanel*>(QStringLiteral("za") + QString::number(j));
    ZA_[static_cast<std::size_t>(j)] = panel;
    // A cell that is not found stays null in its place, and the code that shows the sample passes
    // over it.
    if (panel != nullptr) {
      panel->setCell(demo::za(j));
    }
  }
  // The indexes under the cells are for the eye: each cell's name says its index.
  if (ZA_[0] == nullptr) {
    return;
  }
  for (QLabel* label : ZA_[0]->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    bool number = false;
    // toInt succeeds only when the whole text is a number, which keeps worded captions out of
    // this.
    label->text().toInt(&number);
    if (number) {
      a11y::ForTheEye(label);
    }
  }
}

// Null means either an index outside 0 to 10 or a cell that was not found, so callers have to
// check.
CellPanel* MemoryCells::ZA(int k) const {
  if (k < 0 || k >= static_cast<int>(ZA_.size())) {
    return nullptr;
  }
  return ZA_[static_cast<std::size_t>(k)];
}

CellPanel* MemoryCells::Resolve(demo::Cell cell) const {
  return cell.IsI() ? z_i_ : ZA(cell.element);
}

void MemoryCells::Show(const demo::Scene& before, const demo::Scene& after) {
  // The pointers are compared, not the contents. shown_ keeps the old program alive, so a new one
  // cannot turn up at the same address and pass for it. At the start both are null for the sample,
  // and its cells are only updated.
  if (after.program != shown_) {
    Lay(after.program);
    if (!after.program) {
      ShowSample();
    } else {
      ShowOwn(before, after, true);
    }
    // The sample's cells show what the scene has, whatever they showed before.
    if (!after.program) {
      // Everything is written without comparing, because before may belong to another program and
      // says nothing about these panels.
      for (int slot = 0; slot < demo::Scene::kCells && slot < demo::CellCount(after); ++slot) {
        if (CellPanel* panel = Resolve(demo::CellAt(slot))) {
          const demo::CellScene& now = after.cells[static_cast<std::size_t>(slot)];
          panel->setCaption(QString::fromStdString(now.text));
          panel->setMark(now.mark);
        }
      }
    }
    return;
  }
  if (after.program) {
    ShowOwn(before, after, false);
    return;
  }
  // Only differences are written, so before has to be the scene the panels show now; a change it
  // leaves out would stay unseen.
  for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
    const demo::CellScene& was = before.cells[static_cast<std::size_t>(slot)];
    const demo::CellScene& now = after.cells[static_cast<std::size_t>(slot)];
    CellPanel* panel = Resolve(demo::CellAt(slot));
    if (panel == nullptr) {
      continue;
    }
    if (now.text != was.text) {
      panel->setCaption(QString::fromStdString(now.text));
    }
    if (now.mark != was.mark) {
      panel->setMark(now.mark);
    }
  }
}

void MemoryCells::ShowOwn(const demo::Scene& before, const demo::Scene& after, bool whole) {
  // Slots can be compared only between scenes of equal size; otherwise, or when whole is set after
  // a new layout, every cell is written.
  const bool same = !whole && before.cells.size() == after.cells.size();
  for (std::size_t slot = 0; slot < own_.size() && slot < after.cells.size(); ++slot) {
    const demo::CellScene& now = after.cells[slot];
    if (!same || now.text != before.cells[slot].text) {
      own_[slot]->setCaption(QString::fromStdString(now.text));
    }
    if (!same || now.mark != before.cells[slot].mark) {
      own_[slot]->setMark(now.mark);
    }
  }
}

// Undoes what Lay did to the sample. Before the first program has been laid out nothing is
// recorded, and this changes nothing.
void MemoryCells::ShowSample() {
  for (QWidget* part : sampleParts_) {
    part->show();
  }
  if (screenPanel_ != nullptr) {
    screenPanel_->setGeometry(screenRect_);
    if (auto* out = screenPanel_->findChild<QPlainTextEdit*>()) {
      // The text box is stretched or cut to end at the panel's lower edge, as Lay does after
      // moving the panel's top.
      out->resize(out->width(), screenRect_.height() - out->y());
    }
  }
}

void MemoryCells::Lay(const std::shared_ptr<const demo::OwnProgram>& program) {
  shown_ = program;
  if (area_ != nullptr) {
    // At once: a program shown next finds its own rows and cells by the same names.
    delete area_;
    area_ = nullptr;
  }
  // The panels were children of the area and went with it, so these pointers must be dropped
  // before anything uses them.
  own_.clear();
  CellPanel* first = ZA(0);
  // For the sample the work ends here, and Show calls ShowSample to bring its widgets back.
  if (!program || first == nullptr) {
    return;
  }
  QWidget* memory = first->parentWidget();
  if (screenPanel_ == nullptr) {
    // What the sample's memory is made of, besides its caption and the screen below it.
    screenPanel_ = memory->findChild<QWidget*>(QStringLiteral("Panel5"));
    if (screenPanel_ != nullptr) {
      // Taken before the panel is first moved; later layouts and ShowSample all start from this
      // place, so the changes do not add up.
      screenRect_ = screenPanel_->geometry();
    }
    for (QWidget* part : memory->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (part != screenPanel_ && part->objectName() != QLatin1String("Label3") &&
          part->objectName() != QLatin1String("ownMemory")) {
        sampleParts_.push_back(part);
      }
    }
  }
  for (QWidget* part : sampleParts_) {
    part->hide();
  }

  Metrics m;
  m.cellWidth = first->width();
  m.cellHeight = first->height();
  if (CellPanel* second = ZA(1)) {
    // Cells 60 wide at x 10 and 67 stand 57 apart, so they share 3 pixels; cells with a gap
    // between them count as overlap 0.
    m.overlap = std::max(0, first->width() - (second->x() - first->x()));
  }
  // The area itself starts at x 1 in the memory panel, so that pixel is taken off to line its
  // cells up with the sample's.
  m.margin = std::max(0, first->x() - 1);
  m.caption = first->font();
  m.index = first->font();
  m.title = first->font();
  for (QLabel* label : memory->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->objectName() == QLatin1String("Label5")) {
      m.index = label->font();
      m.indexHeight = label->height();
    } else if (label->objectName() == QLatin1String("Label2")) {
      m.title = label->font();
      m.titleHeight = label->height();
    }
  }
  const auto* caption = memory->findChild<QWidget*>(QStringLiteral("Label3"));
  // QRect::bottom() is the last row inside the rectangle, so the first free one is a pixel lower.
  const int top = caption != nullptr ? caption->geometry().bottom() + 1 : 0;
  const int bottom = screenPanel_ != nullptr ? screenRect_.top() : memory->height();
  const int width = memory->width() - 2;
  // The screen keeps room for its caption and three rows; the memory may take the rest.
  int most = bottom - top;
  if (screenPanel_ != nullptr) {
    const auto* out = screenPanel_->findChild<QPlainTextEdit*>();
    const int rows = out != nullptr ? 3 * QFontMetrics(out->font()).lineSpacing() + 16 : 0;
    const int screenTop = out != nullptr ? out->y() : 0;
    // With a memory panel 600 high, top 30, the text box at 25 and a line spacing of 16, rows is
    // 64 and the limit 600 - 1 - 30 - 25 - 64 = 480. The space the sample has is never reduced.
    most = std::max(most, memory->height() - 1 - top - screenTop - rows);
  }

  const std::vector<Group> groups = GroupsOf(*program);
  const int inner = width - 2;
  Laid laid;
  // Tries the sample's size first and shrinks in small steps, so the largest scale that fits wins.
  // If none fits, the last layout tried is kept and the area scrolls.
  for (double scale = 1.0; scale >= 0.3; scale -= 0.02) {
    laid = LayAt(groups, m, scale, inner);
    if (laid.size.height() <= most && laid.size.width() <= inner) {
      break;
    }
  }
  // With 300 pixels in the sample and a limit of 480, a layout of 250 gets 300, one of 400 gets
  // 400, and one of 900 gets 480 and scrolls. The inner max keeps the upper bound from falling
  // below the lower, which std::clamp requires.
  const int height = std::clamp(laid.size.height(), bottom - top, std::max(most, bottom - top));

  area_ = new QScrollArea(memory);
  area_->setObjectName(QStringLiteral("ownMemory"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->setFocusPolicy(Qt::NoFocus);
  area_->setGeometry(1, top, width, height);
  area_->viewport()->setAutoFillBackground(false);
  auto* cells = new QWidget;
  cells->setObjectName(QStringLiteral("ownCells"));
  // The scroll area leaves its widget's size alone by default, so this size decides how far it can
  // scroll.
  cells->resize(laid.size);
  // Filled by slot number, so the order of the pieces does not matter. ShowOwn relies on the
  // groups covering every slot of the layout.
  own_.assign(program->layout.cells.size(), nullptr);
  for (const Placed& piece : laid.pieces) {
    if (piece.kind == Placed::Cell) {
      auto* panel = new CellPanel(cells);
      panel->setObjectName(QStringLiteral("cell%1").arg(piece.slot));
      panel->setVariable(
          QString::fromStdString(program->layout.cells[static_cast<std::size_t>(piece.slot)].name));
      panel->setFont(laid.caption);
      panel->setGeometry(piece.rect);
      own_[static_cast<std::size_t>(piece.slot)] = panel;
      continue;
    }
    auto* label = new QLabel(cells);
    // Array and scalar names come from the learner's program; as plain text they are not taken for
    // rich text markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(piece.text);
    label->setFont(piece.kind == Placed::Title ? laid.title : laid.index);
    label->setAlignment(piece.kind == Placed::RowIndex ? Qt::AlignRight | Qt::AlignVCenter
                        : piece.kind == Placed::Title  ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(piece.rect);
    // Mouse events pass through the label to whatever lies beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (piece.kind != Placed::Title) {
      a11y::ForTheEye(label);  // the cell says its name and index
    }
  }
  // The area takes ownership of cells here, so deleting the area later deletes every panel and
  // label too.
  area_->setWidget(cells);
  // Has to follow setWidget, which turns background filling on for the widget it is given.
  cells->setAutoFillBackground(false);
  // A child added to a parent that is already visible stays hidden until it is shown.
  area_->show();

  if (screenPanel_ != nullptr) {
    QRect screen = screenRect_;
    // setTop moves only the upper edge, so the screen shrinks and its bottom stays put: with its
    // top at 330 and the memory ending at 510, it loses 180 pixels.
    screen.setTop(std::max(screenRect_.top(), top + height));
    screenPanel_->setGeometry(screen);
    if (auto* out = screenPanel_->findChild<QPlainTextEdit*>()) {
      out->resize(out->width(), screen.height() - out->y());
    }
  }
}
