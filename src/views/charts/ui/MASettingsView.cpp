/*
 * Builds the modal sheet that edits a draft of the main-chart indicator settings. Widget handlers
 * write the user's change into m_draft and then call refresh(), which copies the whole draft back
 * into the widgets, so the draft is the one source of truth and a change in one place can enable,
 * hide or invalidate another. apply() hands the draft over and closes the sheet on success. The
 * height follows the content: showing the sheet, a new layout request or a changed window frame
 * leads to fitScreen(), which caps it at the room on the screen.
 */
#include "views/charts/ui/MASettingsView.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ChartStroke.h"
#include "views/charts/MovingAverageColor.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/FittingScrollArea.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/PopupOnScreen.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalCheckBox.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalInput.h"
#include "views/theme/ui/TerminalSegments.h"
#include "views/theme/ui/TerminalSelectionMenu.h"
#include "views/theme/ui/WindowFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used for the fixed width, for asking the layout its height at that width and for the resize; the
// three must agree or the height is computed for a width the sheet doesn't have.
constexpr int sheetWidth = 540;

// The colour and stroke of line i, as the chart draws it.
class LineSample : public QWidget
{
public:
    LineSample(int index, bool dashed)
        : m_index(index)
        , m_dashed(dashed)
    {
        setFixedSize(24, 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // MA line i and EMA line i both take maColor(i), so the dash pattern is what tells them
        // apart. averageEditor() asks for it on the EMA rows.
        painter.setPen(chartStroke(painter, maColor(m_index), 1.5, m_dashed ? QList<qreal>{4, 3} : QList<qreal>{}));
        // Through the middle of the 2-high frame: on its top edge, half the 1.5 stroke is clipped.
        painter.drawLine(QPointF(0, 1), QPointF(24, 1));
    }

private:
    int m_index;
    bool m_dashed;
};

// The input is created without a parent; the layout it is added to gives it one, and with that an
// owner.
QLineEdit *field(const QString &placeholder, const QString &accessibleName)
{
    auto *input = new TerminalInput;
    input->setPlaceholderText(placeholder);
    input->setAccessibleName(accessibleName);
    input->setFixedWidth(56);
    return input;
}

// QLineEdit::setText() moves the caret to the end. Typing 5 after the 1 of "120" stores "1520" in
// the draft, and the refresh that follows finds the field already equal and leaves the caret
// behind the 5. Without the comparison, editing in the middle of a text would throw the caret to
// the end on each keystroke.
void setTextKeepingCaret(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

// The draft is constructed before the widgets because averageEditor() binds handlers to arrays
// inside it. Widgets are created first and filled by a single refresh() at the end.
MASettingsView::MASettingsView(MarketStore &store, QWidget *parent)
    : QDialog(parent)
    , m_draft(store)
{
    setWindowModality(Qt::WindowModal);
    setPalette(terminalPalette());
    setUpDarkSheet(*this);
    // Sized before the window manager reported its frame: fitted again with the frame it draws.
    connect(&FrameAndRoom::of(*this), &FrameAndRoom::changed, this, &MASettingsView::fitScreen);

    setFixedWidth(sheetWidth);
    QVBoxLayout *stack = sheetColumn(*this);

    auto *header = new QHBoxLayout;
    header->addWidget(plainLabel(QStringLiteral("主图指标"), TerminalTypography::title(), Qt::white));
    header->addStretch();
    m_reset = new TerminalActionButton(QStringLiteral("恢复默认"));
    // A reset changes the draft behind the widgets' backs; refresh() is what makes them show it.
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        m_draft.reset();
        refresh();
    });
    header->addWidget(m_reset);
    stack->addLayout(header);

    // What lies between the title and the buttons scrolls when the screen is too short for it.
    auto *body = new QWidget;
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    // The scrolled rows reuse the spacing of the sheet's own column, so the nested layout keeps
    // the same rhythm.
    rows->setSpacing(stack->spacing());

    auto *indicatorRow = new QHBoxLayout;
    indicatorRow->addWidget(plainLabel(QStringLiteral("主图显示"), std::nullopt, Palette::muted()));
    QList<TerminalSelectionMenu::Option> options;
    // The option's value is the indicator as an int. The selection handler casts it back, and
    // refresh() selects by the same int, so the three conversions must stay in step.
    for (const MainIndicator indicator : MainIndicators::allCases())
        options.append({QVariant::fromValue(int(indicator)), MainIndicators::rawValue(indicator)});
    m_indicator = new TerminalSelectionMenu(QStringLiteral("主图显示"), options);
    m_indicator->setFixedWidth(180);
    connect(m_indicator, &TerminalSelectionMenu::selectionChanged, this,
            [this](const QVariant &value) { choose(MainIndicator(value.toInt())); });
    indicatorRow->addWidget(m_indicator);
    indicatorRow->addStretch();
    rows->addLayout(indicatorRow);
    rows->addWidget(new TerminalDivider);

    auto *editors = new QWidget;
    editors->setFixedHeight(176);
    auto *editorRow = new QHBoxLayout(editors);
    editorRow->setContentsMargins(0, 0, 0, 0);
    editorRow->setSpacing(24);
    // The MA editor must be built before the EMA editor: both append to m_lineSamples, whose
    // promised order is MA lines first.
    m_maEditor = averageEditor(QStringLiteral("MA · 简单均线"), false);
    m_emaEditor = averageEditor(QStringLiteral("EMA · 指数均线"), true);
    // Equal stretch factors split the remaining width evenly between the two editors, with the
    // divider between them.
    editorRow->addWidget(m_maEditor, 1, Qt::AlignTop);
    editorRow->addWidget(new TerminalDivider(true));
    editorRow->addWidget(m_emaEditor, 1, Qt::AlignTop);
    rows->addWidget(editors);
    rows->addWidget(new TerminalDivider);

    rows->addWidget(bollingerRows());
    rows->addWidget(new TerminalDivider);

    auto *widthRow = new QHBoxLayout;
    widthRow->addStretch();
    widthRow->addWidget(plainLabel(QStringLiteral("线宽"), std::nullopt, Palette::muted()));
    // Each segment carries the width it stands for as a double: picking the middle one writes 1.5
    // to the draft, and refresh() selects the segment by that number.
    m_lineWidth = new TerminalSegments(QStringLiteral("线宽"), {{1.0, QStringLiteral("细")},
                                                                {1.5, QStringLiteral("中")},
                                                                {2.0, QStringLiteral("粗")}});
    m_lineWidth->setFixedWidth(150);
    connect(m_lineWidth, &TerminalSegments::selectionChanged, this, [this](const QVariant &value) {
        m_draft.draft.lineWidth = value.toDouble();
        refresh();
    });
    widthRow->addWidget(m_lineWidth);
    rows->addLayout(widthRow);
    stack->addWidget(new FittingScrollArea(body));

    m_footer = new QLabel;
    m_footer->setFont(TerminalTypography::system(11));
    // Wrapping lets a long message take several lines, which makes the sheet's height depend on
    // its width; fitScreen() accounts for that.
    m_footer->setWordWrap(true);
    stack->addWidget(m_footer);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new TerminalActionButton(QStringLiteral("取消"), std::nullopt, QStringLiteral("Esc"));
    m_cancel->setToolTip(QStringLiteral("取消修改 · Esc"));
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_apply = new TerminalActionButton(QStringLiteral("应用"), std::nullopt, QStringLiteral("↩"), true);
    m_apply->setToolTip(QStringLiteral("应用主图指标 · ↩"));
    connect(m_apply, &QAbstractButton::clicked, this, &MASettingsView::apply);
    buttons->addWidget(m_apply);
    stack->addLayout(buttons);

    // Must come last, since refresh() dereferences the switches, fields, footer and buttons
    // created above.
    refresh();
}

// Builds one column of rows, each with a switch, a stroke sample and a period field, and appends
// the controls to the lists for its kind. Position i in those lists is line i of the draft, which
// refresh() relies on when it indexes them.
QWidget *MASettingsView::averageEditor(const QString &title, bool ema)
{
    auto *editor = new QWidget;
    auto *column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(plainLabel(title, TerminalTypography::system(12, QFont::DemiBold), Qt::white));
    // These references name arrays inside m_draft, so the handlers that capture them stay valid
    // after this method returns. Local copies here would leave the handlers dangling and the draft
    // unedited.
    IndicatorSettingsDraft::Texts &texts = ema ? m_draft.emaPeriods : m_draft.periods;
    IndicatorSettingsDraft::Switches &switches = ema ? m_draft.emaEnabled : m_draft.enabled;
    for (int i = 0; i < IndicatorSettingsDraft::lineCount; ++i) {
        auto *row = new QHBoxLayout;
        // Lines count from 0 in the draft and from 1 on screen: i = 0 is labelled "1" and drawn in
        // maColor(0).
        auto *toggle = terminalCheckBox(QString::number(i + 1));
        toggle->setAccessibleName(title + u' ' + QString::number(i + 1));
        connect(toggle, &QCheckBox::toggled, this, [this, &switches, i](bool on) {
            switches[std::size_t(i)] = on;
            refresh();
        });
        QLineEdit *period = field(QStringLiteral("周期"), title + u' ' + QString::number(i + 1) + QStringLiteral(" 周期"));
        // textEdited fires for the user's typing but not for setText(), so the texts refresh()
        // writes don't come back as edits. The text is stored as typed, even if it is no usable
        // number; refresh() then asks the draft whether it is valid.
        connect(period, &QLineEdit::textEdited, this, [this, &texts, i](const QString &value) {
            texts[std::size_t(i)] = value;
            refresh();
        });
        row->addWidget(toggle);
        auto *sample = new LineSample(i, ema);
        row->addWidget(sample);
        row->addStretch();
        row->addWidget(period);
        row->addWidget(plainLabel(QStringLiteral("根"), TerminalTypography::system(11), Palette::muted()));
        column->addLayout(row);
        (ema ? m_emaSwitches : m_maSwitches).append(toggle);
        (ema ? m_emaFields : m_maFields).append(period);
        m_lineSamples.append(sample);
    }
    return editor;
}

// Builds the Bollinger section as one widget, so that refresh() can disable both rows together.
// The switch and the plain title carry the same text and share one place in the first row;
// refresh() shows exactly one of them.
QWidget *MASettingsView::bollingerRows()
{
    m_bollinger = new QWidget;
    auto *column = new QVBoxLayout(m_bollinger);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *first = new QHBoxLayout;
    const QString title = QStringLiteral("BOLL · 布林带");
    m_bollingerSwitch = terminalCheckBox(title);
    connect(m_bollingerSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.draft.bollinger = on;
        refresh();
    });
    m_bollingerTitle = plainLabel(title, std::nullopt, Qt::white);
    m_bandFill = terminalCheckBox(QStringLiteral("通道填色"));
    connect(m_bandFill, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.draft.bandFill = on;
        refresh();
    });
    first->addWidget(m_bollingerSwitch);
    first->addWidget(m_bollingerTitle);
    first->addStretch();
    first->addWidget(m_bandFill);
    column->addLayout(first);

    auto *second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("周期")));
    // The 20 is a placeholder, visible while the field is empty; it doesn't enter the draft by
    // itself.
    m_bollPeriod = field(QStringLiteral("20"), QStringLiteral("布林带周期"));
    connect(m_bollPeriod, &QLineEdit::textEdited, this, [this](const QString &value) {
        m_draft.bollPeriod = value;
        refresh();
    });
    second->addWidget(m_bollPeriod);
    second->addWidget(new QLabel(QStringLiteral("标准差倍数")));
    m_bollMultiplier = field(QStringLiteral("2"), QStringLiteral("布林带标准差倍数"));
    connect(m_bollMultiplier, &QLineEdit::textEdited, this, [this](const QString &value) {
        m_draft.bollMultiplier = value;
        refresh();
    });
    second->addWidget(m_bollMultiplier);
    second->addStretch();
    second->addWidget(plainLabel(QStringLiteral("中轨 / 上轨 / 下轨"), TerminalTypography::system(11), Palette::muted()));
    column->addLayout(second);
    return m_bollinger;
}

// The refresh after the choice re-reads which editors are enabled and whether Bollinger shows a
// switch or a title.
void MASettingsView::choose(MainIndicator indicator)
{
    m_draft.choose(indicator);
    refresh();
}

// Copies the draft into the widgets, never the other way. It runs inside the widgets' own signal
// handlers, so writing a value here must not be mistaken for a new edit.
void MASettingsView::refresh()
{
    const MainIndicator selected = m_draft.selected();
    m_indicator->setValueText(MainIndicators::rawValue(selected));
    m_indicator->setSelection(QVariant::fromValue(int(selected)));
    for (int i = 0; i < IndicatorSettingsDraft::lineCount; ++i) {
        // setChecked() emits toggled when the state changes, and that handler would write to the
        // draft and start a nested refresh() in the middle of this loop. The blockers end with
        // each iteration, so the user's clicks are still heard.
        const QSignalBlocker maBlock(m_maSwitches[i]);
        const QSignalBlocker emaBlock(m_emaSwitches[i]);
        m_maSwitches[i]->setChecked(m_draft.enabled[std::size_t(i)]);
        m_emaSwitches[i]->setChecked(m_draft.emaEnabled[std::size_t(i)]);
        setTextKeepingCaret(m_maFields[i], m_draft.periods[std::size_t(i)]);
        setTextKeepingCaret(m_emaFields[i], m_draft.emaPeriods[std::size_t(i)]);
    }
    // Disabling a container also disables the switches and fields inside it, so they need no calls
    // of their own.
    m_maEditor->setEnabled(m_draft.maEditorEnabled());
    m_emaEditor->setEnabled(m_draft.emaEditorEnabled());
    m_bollinger->setEnabled(m_draft.bollingerEnabled());
    {
        const QSignalBlocker bollBlock(m_bollingerSwitch);
        const QSignalBlocker fillBlock(m_bandFill);
        m_bollingerSwitch->setChecked(m_draft.draft.bollinger);
        m_bandFill->setChecked(m_draft.draft.bandFill);
    }
    m_bollingerSwitch->setVisible(m_draft.bollingerCheckable());
    m_bollingerTitle->setVisible(!m_draft.bollingerCheckable());
    // Only matters while the section itself is enabled: in Qt a child of a disabled widget stays
    // disabled whatever is set here.
    m_bandFill->setEnabled(m_draft.bandFillEnabled());
    setTextKeepingCaret(m_bollPeriod, m_draft.bollPeriod);
    setTextKeepingCaret(m_bollMultiplier, m_draft.bollMultiplier);
    m_lineWidth->setSelection(m_draft.draft.lineWidth);

    // One verdict drives the footer's colour and the Apply button, and through the button's state
    // the Return key too.
    const bool valid = m_draft.valid();
    m_footer->setText(m_draft.footer());
    setTextColour(*m_footer, valid ? Palette::muted() : Palette::orange());
    m_apply->setEnabled(valid);
}

// If the draft reports failure the sheet stays open with the edits in place.
void MASettingsView::apply()
{
    if (m_draft.apply())
        accept();
}

void MASettingsView::keyPressEvent(QKeyEvent *event)
{
    // Return is the default action: it applies, and does nothing while the sheet is invalid.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_apply->isEnabled())
            apply();
        // Accepted even when nothing was applied, so that Return neither travels to the parent nor
        // reaches QDialog's default-button handling.
        event->accept();
        return;
    }
    // Other keys go to QDialog, which rejects the dialog on Esc; the Cancel button's key hint
    // depends on this call.
    QDialog::keyPressEvent(event);
}

bool MASettingsView::event(QEvent *event)
{
    // The base class goes first and its result is returned unchanged; fitting is a side effect.
    // Hidden sheets are skipped because showEvent() fits them when they appear.
    const bool handled = QDialog::event(event);
    // The rule under the rows took another line: the sheet grows with it while there is room.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        fitScreen();
    return handled;
}

void MASettingsView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitScreen();
}

void MASettingsView::fitScreen()
{
    // As tall as its content, at most as its screen's free room allows with the frame.
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    // With the wrapping footer the right height depends on the width, so the layout is asked at
    // the sheet's width; the plain size hint serves when nothing depends on width.
    const int wanted = hasHeightForWidth() ? heightForWidth(sheetWidth) : sizeHint().height();
    // If the content wants 700 and the room allows 620, the sheet becomes 620 high and the body
    // scrolls.
    resize(sheetWidth, std::min(wanted, contentRoom(*this, room).height()));
    // Moves the sheet after the resize, because growing may have pushed it over the edge. Without
    // a screen the rectangle is empty and the position is left alone.
    if (!room.isEmpty())
        keepOnScreen(*this, room);
}
