/*
 * Builds a sheet with one text field for each column choice and saves the numbers as the store's
 * candle counts. Edits live only as text in the fields until save(): setTexts() fills them,
 * texts() reads them back in the same order, and MonitorCandleCounts::parse() decides whether they
 * are valid. Each change of a text runs follow(), which sets the notice and the save button. The
 * constructor fills in the defaults; the stored counts replace them when the view is shown.
 */
#include "views/monitor/ui/MonitorSettingsView.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/monitor/MonitorCandleCounts.h"
#include "views/monitor/MonitorColumnChoice.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalInput.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QLabel *caption(const QString &text, const QColor &colour)
{
    QLabel *label = plainLabel(text, TerminalTypography::caption(), colour);
    label->setWordWrap(true);
    return label;
}

} // namespace

MonitorSettingsView::MonitorSettingsView(MarketStore &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setUpDarkSheet(*this);
    setFixedWidth(400);

    QVBoxLayout *stack = sheetColumn(*this);
    stack->addWidget(plainLabel(QStringLiteral("默认 K 线数量"), TerminalTypography::title(), Qt::white));
    stack->addWidget(caption(QStringLiteral("按所选的“最多 N 列”分别设置，仅用于整组看盘。"), Palette::muted()));

    // The field at index i belongs to i + 1 columns; setTexts() and texts() rely on this order.
    for (int columns = 1; columns <= MonitorColumnChoice::most; ++columns) {
        auto *row = new QHBoxLayout;
        row->addWidget(plainLabel(MonitorColumnChoice::title(columns), std::nullopt));
        row->addStretch();
        auto *field = new TerminalInput;
        field->setPlaceholderText(QStringLiteral("根数"));
        field->setAccessibleName(MonitorColumnChoice::title(columns) + QStringLiteral("默认 K 线数量"));
        field->setFixedWidth(110);
        connect(field, &QLineEdit::textChanged, this, &MonitorSettingsView::follow);
        row->addWidget(field);
        row->addWidget(plainLabel(QStringLiteral("根"), std::nullopt, Palette::muted()));
        stack->addLayout(row);
        m_fields.append(field);
    }

    stack->addWidget(caption(QStringLiteral("保存或切换布局后，组内图表恢复对应数量；历史不足时显示全部可用 K 线。"),
                             Palette::muted()));
    m_invalid = caption(MonitorCandleCounts::invalidText(), Palette::orange());
    stack->addWidget(m_invalid);
    stack->addWidget(new TerminalDivider);

    auto *buttons = new QHBoxLayout;
    m_reset = new TerminalActionButton(QStringLiteral("恢复默认"));
    // Changes the fields only: the stored counts stay until a save.
    connect(m_reset, &QAbstractButton::clicked, this, [this] { setTexts(MonitorCandleCounts::defaultTexts()); });
    buttons->addWidget(m_reset);
    buttons->addStretch();
    m_cancel = new TerminalActionButton(QStringLiteral("取消"), std::nullopt, QStringLiteral("Esc"));
    connect(m_cancel, &QAbstractButton::clicked, this, &MonitorSettingsView::closeWindow);
    buttons->addWidget(m_cancel);
    m_save = new TerminalActionButton(QStringLiteral("保存"), std::nullopt, QStringLiteral("↩"), true);
    connect(m_save, &QAbstractButton::clicked, this, &MonitorSettingsView::save);
    buttons->addWidget(m_save);
    stack->addLayout(buttons);

    // Comes last because filling a field runs follow(), which needs m_invalid and m_save.
    setTexts(MonitorCandleCounts::defaultTexts());
}

void MonitorSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Not when the window system restores a minimised window: the fields keep their edits.
    if (!event->spontaneous())
        setTexts(MonitorCandleCounts::texts(m_store.monitorCandleCounts()));
}

void MonitorSettingsView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeWindow();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Inert while a count is invalid.
        save();
        break;
    default:
        // Returns before the accept() below, so the event keeps the state the base class gave it
        // and can pass on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MonitorSettingsView::setTexts(const QStringList &texts)
{
    // A list that is too short leaves the remaining fields empty, as value() gives an empty string
    // past the end.
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(texts.value(i));
    // textChanged comes only when a text really differs. This call settles the notice and the
    // button even if no field changed.
    follow();
}

QStringList MonitorSettingsView::texts() const
{
    QStringList texts;
    for (const QLineEdit *field : m_fields)
        texts.append(field->text());
    return texts;
}

void MonitorSettingsView::follow()
{
    // parse() gives the whole list or nothing, so one bad field is enough to disable the save.
    const bool valid = MonitorCandleCounts::parse(texts()).has_value();
    m_invalid->setVisible(!valid);
    m_save->setEnabled(valid);
}

void MonitorSettingsView::save()
{
    // Parsed again because Return reaches this from keyPressEvent() even while the button is
    // disabled. An invalid set stores nothing and leaves the window open.
    const std::optional<QList<qint64>> counts = MonitorCandleCounts::parse(texts());
    if (!counts)
        return;
    m_store.setMonitorCandleCounts(*counts);
    closeWindow();
}

void MonitorSettingsView::closeWindow()
{
    // close() on the view itself would merely hide the view inside its window.
    window()->close();
}
