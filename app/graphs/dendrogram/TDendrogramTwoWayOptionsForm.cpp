#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"

#include "graphs/common/GdiCanvas.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

namespace {
template <std::size_t N>
QGroupBox* radioBox(const QString& title, QRadioButton* (&radios)[N], const char* const (&captions)[N]) {
    auto* box = new QGroupBox(title);
    auto* lay = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (std::size_t i = 0; i < N; ++i) {
        radios[i] = new QRadioButton(QString::fromLatin1(captions[i]));
        group->addButton(radios[i]);
        lay->addWidget(radios[i]);
    }
    return box;
}
template <std::size_t N> int checkedOf(QRadioButton* (&radios)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (radios[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}
template <std::size_t N> void check(QRadioButton* (&radios)[N], int i) {
    radios[std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, i)), 0, N - 1)]->setChecked(true);
}
} // namespace

TDendrogramTwoWayOptionsForm::TDendrogramTwoWayOptionsForm(QWidget* parent, int tab, Owner owner,
                                                           bool negative)
    : QDialog(parent), backup_(DendrogramOptions()) {
    setWindowTitle(QStringLiteral("Preferences"));
    auto* main = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    main->addWidget(Tabs);
    const auto checkBox = [](QLayout* l, const char* caption) {
        auto* c = new QCheckBox(QString::fromLatin1(caption));
        l->addWidget(c);
        return c;
    };
    // Format.
    auto* format = new QWidget;
    auto* fl = new QVBoxLayout(format);
    TitleCheckBox = checkBox(fl, "Graph title");
    AxisTitlesCheckBox = checkBox(fl, "Axis Titles");
    DistanceCheckBox = checkBox(fl, "Distance scale");
    InformationCheckBox = checkBox(fl, "Information scale");
    RowLabelsCheckBox = checkBox(fl, "Row/Column labels");
    PrintBWCheckBox = checkBox(fl, "Print in black and white");
    SaveBWCheckBox = checkBox(fl, "Save in black and white");
    CopyBWCheckBox = checkBox(fl, "Copy in black and white");
    CodingLegendCheckBox = checkBox(fl, "Show matrix coding legend");
    LegendFrameCheckBox = checkBox(fl, "Show legend frame");
    TransparentLegendsCheckBox = checkBox(fl, "Transparent legends");
    HintsCheckBox = checkBox(fl, "Show graph hints");
    TransparentGifCheckBox = checkBox(fl, "Save GIF transparent");
    static const char* const backgrounds[4] = {"White", "Gray", "Black", "Navy"};
    fl->addWidget(radioBox(QStringLiteral("Background Color"), BackgroundRadio, backgrounds));
    Tabs->addTab(format, QStringLiteral("Format"));
    // Styles.
    auto* styles = new QWidget;
    auto* sl = new QGridLayout(styles);
    auto* sizes = new QGroupBox(QStringLiteral("Sizes"));
    auto* form = new QFormLayout(sizes);
    const auto spin = [form](const char* caption, int lo, int hi) {
        auto* s = new QSpinBox;
        s->setRange(lo, hi);
        form->addRow(QString::fromLatin1(caption), s);
        return s;
    };
    LineSpacingSpin = spin("Line Spacing", 1, 200);
    RowsLengthSpin = spin("Rows", 1, 999);
    ColumnsLengthSpin = spin("Columns", 1, 999);
    EqualLengthCheckBox = new QCheckBox(QStringLiteral("Equal Length"));
    form->addRow(EqualLengthCheckBox);
    ElementWeightSpin = spin("Matrix Element", 1, 9);
    OutlineWeightSpin = spin("Outline Weight", 1, 9);
    OutlineColorButton = new QPushButton(QStringLiteral("Outline Color"));
    PresenceColorButton = new QPushButton(QStringLiteral("Presence Color"));
    form->addRow(OutlineColorButton);
    form->addRow(PresenceColorButton);
    const auto pick = [this](std::int32_t& pending) {
        QColor c = toQColor(static_cast<TColor>(pending));
        if (!platform::ui().chooseColor(c))
            return;
        pending = static_cast<std::int32_t>(fromQColor(c));
        markChanged();
    };
    connect(OutlineColorButton, &QPushButton::clicked, this, [this, pick] { pick(boxColour_); });
    connect(PresenceColorButton, &QPushButton::clicked, this, [this, pick] { pick(presenceColour_); });
    sl->addWidget(sizes, 0, 0, 2, 1);
    static const char* const elements[2] = {"Square", "Circle"};
    static const char* const codings[5] = {"Presence-absence", "Percentiles by columns",
                                           "Percentiles by matrix", "Relative values by columns",
                                           "Relative values by matrix"};
    static const char* const gradients[4] = {"Black", "Red", "Green", "Blue"};
    static const char* const values[3] = {"Color", "Numeric", "Both"};
    static const char* const numerics[2] = {"1-9", "1-99"};
    sl->addWidget(radioBox(QStringLiteral("Matrix Element"), ElementRadio, elements), 0, 1);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding"), CodingRadio, codings), 1, 1);
    sl->addWidget(radioBox(QStringLiteral("Gradient Color"), GradientRadio, gradients), 0, 2);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding Value"), ValueRadio, values), 1, 2);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding Numeric"), NumericRadio, numerics), 2, 2);
    Tabs->addTab(styles, QStringLiteral("Styles"));
    // Buttons.
    auto* buttons = new QHBoxLayout;
    const auto button = [buttons](const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        buttons->addWidget(b);
        return b;
    };
    OkButton = button("OK");
    CancelButton = button("Cancel");
    ApplyButton = button("Apply");
    PageDefaultsButton = button("&Page Defaults");
    AllDefaultsButton = button("&All Defaults");
    PageDefaultsButton->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    AllDefaultsButton->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    main->addLayout(buttons);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(ApplyButton, &QPushButton::clicked, this, [this] {
        SetOptions();
        if (ApplySettings)
            ApplySettings();
    });
    connect(PageDefaultsButton, &QPushButton::clicked, this, [this] {
        load(DendrogramOptionDefaults(), Tabs->currentIndex());
        markChanged();
    });
    connect(AllDefaultsButton, &QPushButton::clicked, this, [this] {
        load(DendrogramOptionDefaults(), -1);
        markChanged();
    });

    load(DendrogramOptions(), -1);
    Tabs->setCurrentIndex(std::clamp(tab, 0, Tabs->count() - 1));
    if (negative)
        CodingRadio[0]->setEnabled(false);
    if (owner == Owner::OrderedMatrix)
        for (QWidget* w :
             std::initializer_list<QWidget*>{DistanceCheckBox, InformationCheckBox, RowsLengthSpin,
                                             ColumnsLengthSpin, EqualLengthCheckBox})
            w->setEnabled(false);

    // Every control marks the dialog changed and keeps the enabling rules.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] { markChanged(); });
    for (QRadioButton* r : findChildren<QRadioButton*>())
        connect(r, &QRadioButton::toggled, this, [this] { markChanged(); });
    for (QSpinBox* s : {ElementWeightSpin, OutlineWeightSpin})
        connect(s, &QSpinBox::valueChanged, this, [this] { markChanged(); });
    // The line spacing is live: stored and laid out at once, Apply untouched.
    connect(LineSpacingSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (loading_)
            return;
        DendrogramOptions().LineSpacing = v;
        changed_ = true;
        if (ApplySettings)
            ApplySettings();
    });
    const auto lengthChanged = [this](QSpinBox* self, QSpinBox* other, std::int32_t& setting) {
        if (loading_)
            return;
        setting = self->value();
        changed_ = true;
        if (EqualLengthCheckBox->isChecked() && other->value() != self->value()) {
            other->setValue(self->value());
            return;
        }
        if (ApplySettings)
            ApplySettings();
    };
    connect(RowsLengthSpin, &QSpinBox::valueChanged, this, [this, lengthChanged] {
        lengthChanged(RowsLengthSpin, ColumnsLengthSpin, DendrogramOptions().DendrogramLengthRows);
    });
    connect(ColumnsLengthSpin, &QSpinBox::valueChanged, this, [this, lengthChanged] {
        lengthChanged(ColumnsLengthSpin, RowsLengthSpin, DendrogramOptions().DendrogramLengthCols);
    });
    connect(EqualLengthCheckBox, &QCheckBox::toggled, this, [this] {
        const int larger = std::max(RowsLengthSpin->value(), ColumnsLengthSpin->value());
        RowsLengthSpin->setValue(larger);
        ColumnsLengthSpin->setValue(larger);
    });
    changed_ = false;
    ApplyButton->setEnabled(false);
    enable();
}

int TDendrogramTwoWayOptionsForm::CurrentTab() const {
    return Tabs->currentIndex();
}

void TDendrogramTwoWayOptionsForm::markChanged() {
    if (loading_)
        return;
    changed_ = true;
    ApplyButton->setEnabled(true);
    enable();
}

void TDendrogramTwoWayOptionsForm::enable() {
    const int coding = checkedOf(CodingRadio), value = checkedOf(ValueRadio);
    for (QRadioButton* r : GradientRadio)
        r->setEnabled(coding != 0 && value != 1);
    for (QRadioButton* r : NumericRadio)
        r->setEnabled(coding != 0 && value != 0);
    PresenceColorButton->setEnabled(coding == 0 && value != 1);
}

void TDendrogramTwoWayOptionsForm::load(const TDendrogramOptions& o, int page) {
    loading_ = true;
    if (page < 0 || page == 0) {
        TitleCheckBox->setChecked(o.ClusterTitle);
        AxisTitlesCheckBox->setChecked(o.AxisTitles);
        DistanceCheckBox->setChecked(o.DistanceScaleTwoWay);
        InformationCheckBox->setChecked(o.InformationScaleTwoWay);
        RowLabelsCheckBox->setChecked(o.RowLabels);
        PrintBWCheckBox->setChecked(o.PrintBW);
        SaveBWCheckBox->setChecked(o.SaveBW);
        CopyBWCheckBox->setChecked(o.CopyBW);
        CodingLegendCheckBox->setChecked(o.ShowMatrixCodingLegend);
        LegendFrameCheckBox->setChecked(o.ShowLegendFrame);
        TransparentLegendsCheckBox->setChecked(o.TransparentLegends);
        HintsCheckBox->setChecked(o.ShowHints);
        TransparentGifCheckBox->setChecked(o.TransparentGif);
        check(BackgroundRadio, o.GraphColor);
    }
    if (page < 0 || page == 1) {
        LineSpacingSpin->setValue(o.LineSpacing);
        RowsLengthSpin->setValue(o.DendrogramLengthRows);
        ColumnsLengthSpin->setValue(o.DendrogramLengthCols);
        ElementWeightSpin->setValue(o.WeightMatrixElement);
        OutlineWeightSpin->setValue(o.WeightBoxes);
        boxColour_ = o.BoxDrawColor;
        presenceColour_ = o.PresenceColor;
        check(ElementRadio, o.MatrixElementSymbol);
        check(CodingRadio, o.MatrixCoding);
        check(GradientRadio, o.MatrixCodingColor);
        check(ValueRadio, o.MatrixCodingValue);
        check(NumericRadio, o.MatrixCodingNumeric);
    }
    loading_ = false;
    enable();
}

void TDendrogramTwoWayOptionsForm::SetOptions() {
    TDendrogramOptions& o = DendrogramOptions();
    o.ClusterTitle = TitleCheckBox->isChecked();
    o.AxisTitles = AxisTitlesCheckBox->isChecked();
    o.DistanceScaleTwoWay = DistanceCheckBox->isChecked();
    o.InformationScaleTwoWay = InformationCheckBox->isChecked();
    o.RowLabels = RowLabelsCheckBox->isChecked();
    o.PrintBW = PrintBWCheckBox->isChecked();
    o.SaveBW = SaveBWCheckBox->isChecked();
    o.CopyBW = CopyBWCheckBox->isChecked();
    o.ShowMatrixCodingLegend = CodingLegendCheckBox->isChecked();
    o.ShowLegendFrame = LegendFrameCheckBox->isChecked();
    o.TransparentLegends = TransparentLegendsCheckBox->isChecked();
    o.ShowHints = HintsCheckBox->isChecked();
    o.TransparentGif = TransparentGifCheckBox->isChecked();
    o.GraphColor = static_cast<std::int16_t>(checkedOf(BackgroundRadio));
    o.LineSpacing = LineSpacingSpin->value();
    o.DendrogramLengthRows = RowsLengthSpin->value();
    o.DendrogramLengthCols = ColumnsLengthSpin->value();
    o.WeightMatrixElement = static_cast<std::int16_t>(ElementWeightSpin->value());
    o.WeightBoxes = static_cast<std::int16_t>(OutlineWeightSpin->value());
    o.BoxDrawColor = boxColour_;
    o.PresenceColor = presenceColour_;
    o.MatrixElementSymbol = static_cast<std::int16_t>(checkedOf(ElementRadio));
    o.MatrixCoding = checkedOf(CodingRadio);
    o.MatrixCodingColor = static_cast<std::int16_t>(checkedOf(GradientRadio));
    o.MatrixCodingValue = checkedOf(ValueRadio);
    o.MatrixCodingNumeric = checkedOf(NumericRadio);
    ApplyButton->setEnabled(false);
}

void TDendrogramTwoWayOptionsForm::done(int result) {
    if (changed_ && result != Accepted) {
        // Cancel: everything back as it was, and the owner laid out again.
        DendrogramOptions() = backup_;
        if (ApplySettings)
            ApplySettings();
        QDialog::done(Rejected);
        return;
    }
    if (changed_ && result == Accepted && ApplyButton->isEnabled()) {
        SetOptions();
        QDialog::done(Accepted);
        return;
    }
    QDialog::done(Rejected);
}

} // namespace graphs
