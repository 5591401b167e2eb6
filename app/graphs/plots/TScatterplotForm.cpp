#include "graphs/plots/TScatterplotForm.h"

#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphSharedSettings.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TickIntervals.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app = tavrel::app;

namespace graphs {

namespace {

constexpr int kLeftMargin = 70, kRightMargin = 24, kTopMargin = 36, kBottomMargin = 56, kLegendWidth = 150;

QString q(const std::string& s) {
    return platform::fromFileText(s);
}

class ScatterplotPaintBox : public QWidget {
  public:
    ScatterplotPaintBox(const TScatterplotForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("ScatterplotPaintBox"));
        setMinimumSize(240, 180);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The graph changed: the next paint draws it anew.
    void invalidate() {
        cacheValid_ = false;
        update();
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            const_cast<TScatterplotForm&>(form_).ShowPointsHint(event->position().toPoint());
        QWidget::mousePressEvent(event);
    }
    // The graph is kept in an image, so that uncovering or moving the
    // window repaints at once however many points there are.
    void paintEvent(QPaintEvent* event) override {
        const qreal ratio = devicePixelRatioF();
        if (!cacheValid_ || cache_.size() != size() * ratio) {
            cache_ = QImage(size() * ratio, QImage::Format_RGB32);
            cache_.setDevicePixelRatio(ratio);
            QPainter c(&cache_);
            form_.PaintAndDraw(c, size(), false);
            cacheValid_ = true;
        }
        QPainter p(this);
        p.drawImage(event->rect(), cache_,
                    QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
    }

  private:
    const TScatterplotForm& form_;
    QImage cache_;
    bool cacheValid_ = false;
};

ScatterSource sourceOf(int slot) {
    const app::TChildParams& r = app::SlotRecord(slot);
    ScatterSource s;
    s.open = !r.fileName.empty();
    s.rows = static_cast<std::int64_t>(r.rowNames.size());
    s.columnNames = r.columnNames;
    s.columnTypes = r.columnTypes;
    return s;
}

} // namespace

TScatterplotForm::TScatterplotForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ScatterplotForm"));
    setWindowTitle(QStringLiteral("Scatterplot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    XAxisComboBox = new QComboBox(this);
    XAxisComboBox->setObjectName(QStringLiteral("XAxisComboBox"));
    YAxisComboBox = new QComboBox(this);
    YAxisComboBox->setObjectName(QStringLiteral("YAxisComboBox"));
    bar->addWidget(new QLabel(QStringLiteral("X:"), this));
    bar->addWidget(XAxisComboBox, 1);
    bar->addWidget(new QLabel(QStringLiteral("Y:"), this));
    bar->addWidget(YAxisComboBox, 1);
    layout->addLayout(bar);
    paintBox_ = new ScatterplotPaintBox(*this, this);
    layout->addWidget(paintBox_, 1);
    resize(640, 520);
    connect(XAxisComboBox, &QComboBox::activated, this, [this] { XYAxisComboBoxChange(0); });
    connect(YAxisComboBox, &QComboBox::activated, this, [this] { XYAxisComboBoxChange(1); });
    buildCommands();
    buildOutput();
}

TScatterplotForm::~TScatterplotForm() = default;

QAction* TScatterplotForm::Command(const QString& name) const {
    const auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : it->second;
}

int TScatterplotForm::runDialog(QDialog& dialog) {
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

void TScatterplotForm::buildOutput() {
    GraphOutputSource src;
    src.draw = [this](QPainter& p, bool bw, OutputTarget) { PaintAndDraw(p, GraphSize(), bw); };
    src.size = [this] { return Loaded && Points.size() > 0 ? GraphSize() : QSize(); };
    src.background = [](bool bw) {
        return toQColor(backgroundColor(checkedBackground(ScatterplotOptions().GraphColor), bw));
    };
    src.saveBW = [] { return ScatterplotOptions().SaveBW; };
    src.copyBW = [] { return ScatterplotOptions().CopyBW; };
    src.printBW = [] { return ScatterplotOptions().PrintBW; };
    src.setPrintBW = [](bool on) { ScatterplotOptions().PrintBW = on; };
    src.transparentGif = [] { return ScatterplotOptions().TransparentGif; };
    src.blackAndWhiteNeedsGreys = [] { return ScatterplotOptions().GrayScale; };
    src.saveType = &PictureSaveType;
    src.parent = this;
    Output = std::make_unique<GraphOutput>(std::move(src));
}

void TScatterplotForm::MenuUpdateClick() {
    Command(QStringLiteral("SaveGraph"))->setEnabled(Loaded);
    Command(QStringLiteral("CopyAsBitmap"))->setText(Output->CopyAsBitmapCaption());
    Command(QStringLiteral("Resolution"))->setText(Output->ResolutionCaption());
}

void TScatterplotForm::buildCommands() {
    struct Entry {
        const char* menu;
        const char* name;
        const char* text;
        std::function<void()> handler;
    };
    const std::vector<Entry> table = {
        {"&File", "SaveGraph", "&Save Graph", [this] { Output->SaveGraph(); }},
        {"&File", "SaveGraphAs", "Save Graph &As", [this] { Output->SaveGraphAs(); }},
        {"&File", "Resolution", "&Resolution", [this] { Output->Resolution(); }},
        {"&File", "Print", "&Print", [this] { Output->Print(); }},
        {"&File", "PrintPreview", "Print Pre&view", [this] { Output->PrintPreview(); }},
        {"&File", "PrintSetup", "Pri&nt Setup", [this] { Output->PrintSetup(); }},
        {"&File", "PageSetup", "Pa&ge Setup", [this] { Output->PageSetup(); }},
        {"&File", "Exit", "E&xit", [this] { reject(); }},
        {"&Edit", "Copy", "&Copy", [this] { Output->CopyToClipboard(false); }},
        {"&Edit", "CopyAsBitmap", "Copy As &Bitmap", [this] { Output->CopyToClipboard(true); }},
        {"&Axes", "DefineGraphRange", "&Define Graph Range", [this] { RangeButtonClick(); }},
    };
    std::map<QString, QMenu*> menus;
    groupsMenu_ = new QMenu(QStringLiteral("&Groups"), this);
    groupsMenu_->setObjectName(QStringLiteral("GroupsMenu"));
    for (const Entry& e : table) {
        QMenu*& menu = menus[QString::fromLatin1(e.menu)];
        if (!menu) {
            menu = menuBar_->addMenu(QString::fromLatin1(e.menu));
            connect(menu, &QMenu::aboutToShow, this, [this] { MenuUpdateClick(); });
        }
        QAction* a = menu->addAction(QString::fromLatin1(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        connect(a, &QAction::triggered, this, e.handler);
        commands_[QString::fromLatin1(e.name)] = a;
    }
    menuBar_->addMenu(groupsMenu_);
}

void TScatterplotForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Output->ForgetLastGraphFileName();
    const auto& printer = platform::systemSeams().printerAvailable;
    const bool canPrint = printer && printer();
    for (const char* name : {"Print", "PrintPreview", "PageSetup", "PrintSetup"})
        Command(QString::fromLatin1(name))->setEnabled(canPrint);
    TurnOffSubRange();
    LoadScatterPoints();
    MenuUpdateClick();
    Redraw();
}

void TScatterplotForm::hideEvent(QHideEvent* event) {
    // The numbers of the matrix are released with the window.
    app::FreeMatrixSingles();
    QDialog::hideEvent(event);
}

void TScatterplotForm::TurnOffSubRange() {
    UserRange = false;
}

bool TScatterplotForm::readColumn(const ScatterVariable& v, std::vector<float>& out) const {
    if (v.separator() || !app::LoadMatrixSingles(v.slot))
        return false;
    const app::MatrixSingles& m = app::TheMatrixSingles();
    if (v.column >= m.dataColumns())
        return false;
    out.resize(static_cast<std::size_t>(m.dataRows()));
    for (std::int64_t r = 0; r < m.dataRows(); ++r)
        out[static_cast<std::size_t>(r)] = m.value(r, v.column);
    return true;
}

void TScatterplotForm::fillCombo(QComboBox* box, const std::vector<ScatterVariable>& list, int index) {
    box->clear();
    for (const ScatterVariable& v : list)
        box->addItem(q(v.text));
    box->setCurrentIndex(index);
}

bool TScatterplotForm::LoadScatterPoints() {
    // Each showing reads the matrices as they are now, never a copy kept
    // from an earlier file in the same slot.
    app::FreeMatrixSingles();
    Loaded = false;
    Points = ScatterPoints();
    Categories.clear();
    GroupCodes.clear();
    Lists = buildScatterVariableLists(
        Kind, {sourceOf(app::MainSlot), sourceOf(app::SecondSlot), sourceOf(app::TraitsSlot)});
    fillCombo(XAxisComboBox, Lists.x, Lists.xIndex);
    fillCombo(YAxisComboBox, Lists.y, Lists.yIndex);
    PreviousItemIndex = {Lists.xIndex, Lists.yIndex};
    if (Lists.xIndex < 0 || Lists.yIndex < 0)
        return false;
    const ScatterVariable& xv = Lists.x[static_cast<std::size_t>(Lists.xIndex)];
    std::vector<float> x, y;
    if (!readColumn(xv, x))
        return false;
    const app::TChildParams& rec = app::SlotRecord(xv.slot);
    Points.names.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        Points.names[i] = i < rec.rowNames.size() ? rec.rowNames[i].substr(0, 12) : std::string();
    Points.values[1].assign(x.size(), 0.0f);
    if (!setScatterAxis(Points, 0, x) || !readColumn(Lists.y[static_cast<std::size_t>(Lists.yIndex)], y) ||
        !setScatterAxis(Points, 1, y)) {
        Points = ScatterPoints();
        return false;
    }
    Loaded = true;
    // The categorical columns of a second matrix whose rows are the points.
    GroupVariables.clear();
    GroupVariableIndex = 0;
    const app::TChildParams& second = app::SlotRecord(app::SecondSlot);
    if (!second.fileName.empty() && second.rowNames.size() == Points.size())
        for (std::size_t c = 0; c < second.columnNames.size() && c < second.columnTypes.size(); ++c)
            if (second.columnTypes[c] == "C")
                GroupVariables.push_back({second.columnNames[c], static_cast<int>(c)});
    // The grouping variable last chosen, when this matrix has it.
    for (std::size_t i = 0; i < GroupVariables.size(); ++i)
        if (GroupVariables[i].name == GraphSharedSettings().ScatterplotGroupVariableName)
            GroupVariableIndex = static_cast<int>(i);
    groupsMenu_->clear();
    for (std::size_t i = 0; i < GroupVariables.size(); ++i) {
        QAction* a = groupsMenu_->addAction(q(GroupVariables[i].name));
        a->setCheckable(true);
        a->setChecked(static_cast<int>(i) == GroupVariableIndex);
        connect(a, &QAction::triggered, this, [this, i] { SelectGroupVariable(static_cast<int>(i)); });
    }
    groupsMenu_->menuAction()->setEnabled(!GroupVariables.empty());
    MakeColorList();
    CheckLabelsAssigned();
    return true;
}

void TScatterplotForm::CheckLabelsAssigned() {
    TScatterplotOptions& o = ScatterplotOptions();
    if (!o.LabelPointsRow || Points.size() <= static_cast<std::size_t>(kMaxLabelledPoints))
        return;
    // Too many to label: the user chooses whether labelling stays on (it
    // then waits for fewer points).
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    const std::string& kind =
        !main.fileName.empty() ? main.rowEntity : app::SlotRecord(app::SecondSlot).rowEntity;
    o.LabelPointsRow = TooManyLabelsMsg(q(kind), static_cast<int>(Points.size()), true);
}

bool TScatterplotForm::LabelsShown() const {
    return Loaded && ScatterplotOptions().LabelPointsRow &&
           Points.size() <= static_cast<std::size_t>(kMaxLabelledPoints);
}

bool TScatterplotForm::LegendShown() const {
    const TScatterplotOptions& o = ScatterplotOptions();
    return !Categories.empty() && o.ShowLegend && (o.ColorCode || o.SymbolCode);
}

void TScatterplotForm::MakeColorList() {
    Categories.clear();
    GroupCodes.clear();
    if (GroupVariables.empty() || !SecondMatrixColumnCells)
        return;
    const GroupColumn& v = GroupVariables[static_cast<std::size_t>(GroupVariableIndex)];
    const CategoryCoding coding = codeCategories(SecondMatrixColumnCells(v.column));
    if (coding.tooMany) {
        TooManyCategoriesMsg(q(v.name));
        return;
    }
    if (coding.codes.size() != Points.size())
        return;
    Categories = coding.categories;
    GroupCodes = coding.codes;
}

void TScatterplotForm::SelectGroupVariable(int index) {
    if (index < 0 || index >= static_cast<int>(GroupVariables.size()))
        return;
    GroupVariableIndex = index;
    GraphSharedSettings().ScatterplotGroupVariableName = GroupVariables[static_cast<std::size_t>(index)].name;
    const auto actions = groupsMenu_->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == index);
    MakeColorList();
    Redraw();
}

void TScatterplotForm::XYAxisComboBoxChange(int axis) {
    QComboBox* box = axis == 0 ? XAxisComboBox : YAxisComboBox;
    const auto& list = axis == 0 ? Lists.x : Lists.y;
    int& previous = PreviousItemIndex[static_cast<std::size_t>(axis)];
    const int index = box->currentIndex();
    std::vector<float> column;
    // A choice that cannot be plotted (the separator, a matrix that does not
    // load, another row count) leaves the list showing what is plotted.
    if (!Loaded || index < 0 || index >= static_cast<int>(list.size()) ||
        !readColumn(list[static_cast<std::size_t>(index)], column) || !setScatterAxis(Points, axis, column)) {
        box->setCurrentIndex(previous);
        return;
    }
    previous = index;
    TurnOffSubRange();
    Redraw();
}

QSize TScatterplotForm::GraphSize() const {
    return paintBox_->size();
}

TScatterplotForm::Layout TScatterplotForm::ComputeLayout(const QSize& size) const {
    Layout l;
    if (!Loaded || Points.size() == 0)
        return l;
    l.inRange = scatterInRange(Points, UserRange, PlotRange);
    for (int a = 0; a < 2; ++a) {
        const auto k = static_cast<std::size_t>(a);
        ScatterAxisRange r;
        if (UserRange)
            r = PlotRange[k];
        else if (!scatterDataRange(Points, a, l.inRange, r))
            return l;
        float range = r.maximum - r.minimum, interval = 0;
        int count = 0, decimals = 0;
        if (UserRange && UserTickInterval[k] > 0) {
            interval = UserTickInterval[k];
            count = std::max(1, SafeCeil(range / interval));
            r.maximum = r.minimum + static_cast<float>(count) * interval;
        } else if (!CalcTickIntervals(r.minimum, r.maximum, range, interval, count, decimals, std::string(),
                                      0)) {
            interval = range;
            count = 1;
        }
        l.axis[k] = r;
        l.interval[k] = interval;
        l.ticks[k] = count;
        l.decimals[k] = decimals;
    }
    const int right = kRightMargin + (LegendShown() ? kLegendWidth : 0);
    l.plot = QRect(kLeftMargin, kTopMargin, std::max(10, size.width() - kLeftMargin - right),
                   std::max(10, size.height() - kTopMargin - kBottomMargin));
    l.valid = true;
    return l;
}

QPoint TScatterplotForm::PointPixel(const Layout& l, std::size_t i) const {
    const auto& xr = l.axis[0];
    const auto& yr = l.axis[1];
    const double fx = (Points.values[0][i] - xr.minimum) / double(xr.maximum - xr.minimum);
    const double fy = (Points.values[1][i] - yr.minimum) / double(yr.maximum - yr.minimum);
    return QPoint(l.plot.left() + static_cast<int>(std::lround(fx * (l.plot.width() - 1))),
                  l.plot.bottom() - static_cast<int>(std::lround(fy * (l.plot.height() - 1))));
}

void TScatterplotForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw) const {
    const TScatterplotOptions& o = ScatterplotOptions();
    const int background = checkedBackground(o.GraphColor);
    const TColor fg = bw ? fromQColor(Qt::black) : foregroundColor(background);
    GdiCanvas c(painter);
    c.fillRect(0, 0, size.width(), size.height(), backgroundColor(background, bw));
    const Layout l = ComputeLayout(size);
    if (!l.valid)
        return;
    // Frame.
    painter.setPen(QPen(toQColor(fg), std::max<int>(1, o.WeightFrame)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(l.plot);
    // Ticks with their labels.
    painter.setPen(toQColor(fg));
    const QFontMetrics fm(painter.font());
    for (int a = 0; a < 2; ++a) {
        const auto k = static_cast<std::size_t>(a);
        for (int t = 0; t <= l.ticks[k]; ++t) {
            const float v = l.axis[k].minimum + static_cast<float>(t) * l.interval[k];
            const double f = (v - l.axis[k].minimum) / double(l.axis[k].maximum - l.axis[k].minimum);
            const QString text = QString::fromStdString(TickLabelText(true, l.decimals[k], v));
            if (a == 0) {
                const int x = l.plot.left() + static_cast<int>(std::lround(f * (l.plot.width() - 1)));
                painter.drawLine(x, l.plot.bottom(), x, l.plot.bottom() + 4);
                painter.drawText(x - fm.horizontalAdvance(text) / 2, l.plot.bottom() + 6 + fm.ascent(), text);
            } else {
                const int y = l.plot.bottom() - static_cast<int>(std::lround(f * (l.plot.height() - 1)));
                painter.drawLine(l.plot.left() - 4, y, l.plot.left(), y);
                painter.drawText(l.plot.left() - 6 - fm.horizontalAdvance(text), y + fm.ascent() / 2, text);
            }
        }
    }
    // Axis titles.
    const QString xt = XAxisComboBox->currentText(), yt = YAxisComboBox->currentText();
    painter.drawText(l.plot.center().x() - fm.horizontalAdvance(xt) / 2, size.height() - 8, xt);
    painter.save();
    painter.translate(14, l.plot.center().y() + fm.horizontalAdvance(yt) / 2);
    painter.rotate(-90);
    painter.drawText(0, 0, yt);
    painter.restore();
    // Points.
    if (!o.PlotPointsRow)
        return;
    const TColor rowColour = bw ? fg : colorOfIndex(o.ColorSymbolsRow, background);
    const int rowSymbol = o.SymbolsRow / 32, symbolSize = o.SymbolsRow % 32;
    const bool grouped = GroupCodes.size() == Points.size() && !Categories.empty();
    // Category k takes colour k of the category table and symbol k of the
    // valid symbols.
    const auto categoryColour = [&](int k) {
        return bw || !o.ColorCode ? rowColour : colorOfIndex(k, background);
    };
    const auto categorySymbol = [&](int k) { return o.SymbolCode ? k % 18 : rowSymbol; };
    painter.setClipRect(l.plot.adjusted(-symbolSize * 2, -symbolSize * 2, symbolSize * 2, symbolSize * 2));
    for (std::size_t i = 0; i < Points.size(); ++i) {
        if (!l.inRange[i])
            continue;
        if (grouped)
            DrawPlotSymbol(c, PointPixel(l, i), categorySymbol(GroupCodes[i]), symbolSize,
                           categoryColour(GroupCodes[i]));
        else
            DrawPlotSymbol(c, PointPixel(l, i), rowSymbol, symbolSize, rowColour);
    }
    painter.setClipping(false);
    if (LabelsShown()) {
        // Each point's name to the right of its symbol.
        painter.setPen(toQColor(fg));
        for (std::size_t i = 0; i < Points.size(); ++i)
            if (l.inRange[i]) {
                const QPoint at = PointPixel(l, i);
                painter.drawText(at.x() + symbolSize + 3, at.y() + fm.ascent() / 2, q(Points.names[i]));
            }
    }
    if (!grouped || !LegendShown())
        return;
    // Legend: the grouping variable's name, then one entry per category.
    const int lineHeight = fm.height() + 2;
    const QRect box(l.plot.right() + 16, l.plot.top(), kLegendWidth - 24,
                    lineHeight * (static_cast<int>(Categories.size()) + 1) + 8);
    if (!o.TransparentLegends)
        c.fillRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1, backgroundColor(background, bw));
    if (o.ShowLegendFrame) {
        painter.setPen(QPen(toQColor(fg), std::max<int>(1, o.WeightLegendFrame)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    painter.setPen(toQColor(fg));
    painter.drawText(box.left() + 6, box.top() + 4 + fm.ascent(),
                     q(GroupVariables[static_cast<std::size_t>(GroupVariableIndex)].name));
    for (std::size_t k = 0; k < Categories.size(); ++k) {
        const int top = box.top() + 4 + lineHeight * static_cast<int>(k + 1);
        DrawPlotSymbol(c, QPoint(box.left() + 12, top + lineHeight / 2), categorySymbol(static_cast<int>(k)),
                       symbolSize, categoryColour(static_cast<int>(k)));
        painter.setPen(toQColor(fg));
        painter.drawText(box.left() + 24, top + fm.ascent(), q(Categories[k]));
    }
}

void TScatterplotForm::RangeButtonClick() {
    if (!Loaded)
        return;
    const Layout shown = ComputeLayout(GraphSize());
    const std::vector<std::uint8_t> all(Points.size(), 1);
    std::vector<AxisRangeRow> rows(2);
    for (std::size_t a = 0; a < 2; ++a) {
        AxisRangeRow& row = rows[a];
        row.title = (a == 0 ? XAxisComboBox : YAxisComboBox)->currentText().toStdString();
        ScatterAxisRange data;
        scatterDataRange(Points, static_cast<int>(a), all, data);
        row.dataMinimum = row.intervalMinimum = data.minimum;
        row.dataMaximum = row.intervalMaximum = data.maximum;
        row.plotMinimum = UserRange ? PlotRange[a].minimum : shown.axis[a].minimum;
        row.plotMaximum = UserRange ? PlotRange[a].maximum : shown.axis[a].maximum;
        row.userInterval = UserTickInterval[a];
    }
    TScatterplotOptions& o = ScatterplotOptions();
    AxisRangeDialog dialog(rows, UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           QStringLiteral("2"), this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    for (std::size_t a = 0; a < 2; ++a) {
        PlotRange[a] = {dialog.Rows()[a].plotMinimum, dialog.Rows()[a].plotMaximum};
        UserTickInterval[a] = dialog.Rows()[a].userInterval;
    }
    UserRange = dialog.UserRange();
    const AxisRangeDialog::TickOptions t = dialog.Ticks();
    o.TickMarks = t.TickMarks;
    o.TickLabels = t.TickLabels;
    o.LabelEveryOtherTick = t.LabelEveryOtherTick;
    Redraw();
}

} // namespace graphs

namespace graphs {

void TScatterplotForm::Redraw() {
    static_cast<ScatterplotPaintBox*>(paintBox_)->invalidate();
}

QString TScatterplotForm::PointsHint(QPoint at) const {
    const Layout l = ComputeLayout(GraphSize());
    if (!l.valid)
        return {};
    // Every drawn point under the mouse, so that points on top of each
    // other are all named.
    const int reach = std::max(3, ScatterplotOptions().SymbolsRow % 32 + 1);
    QStringList lines;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        if (!l.inRange[i])
            continue;
        const QPoint d = PointPixel(l, i) - at;
        if (std::abs(d.x()) <= reach && std::abs(d.y()) <= reach)
            lines << QStringLiteral("%1 (%2, %3)")
                         .arg(q(Points.names[i]))
                         .arg(static_cast<double>(Points.values[0][i]), 0, 'g', 7)
                         .arg(static_cast<double>(Points.values[1][i]), 0, 'g', 7);
    }
    return lines.join(QLatin1Char('\n'));
}

void TScatterplotForm::ShowPointsHint(QPoint at) {
    LastHint = PointsHint(at);
    if (!LastHint.isEmpty())
        QToolTip::showText(paintBox_->mapToGlobal(at), LastHint, paintBox_);
}

} // namespace graphs
