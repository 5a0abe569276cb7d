/*
 * Places a frameless line edit between a magnifier and a clear button, and paints the background
 * and underline itself. What is shown follows from the edit's text and focus, which showState()
 * reads afresh, so a path that changes either has to call it. Typing, setText(), the clear button
 * and focus events all do. Typing and clearing also emit textEdited; setText() does not.
 */
#include "views/theme/ui/TerminalSearchField.h"

#include "market/theme/Palette.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

TerminalSearchField::TerminalSearchField(const QString &prompt, QWidget *parent)
    : QWidget(parent),
      m_magnifier(new SymbolView(Symbol::magnifyingGlass, QSize(14, 14), 12, this)),
      m_input(new QLineEdit(this)),
      m_clear(new TerminalButton(new SymbolView(Symbol::xmark, QSize(24, 28), 9, nullptr), this))
{
    setFont(TerminalTypography::system(12));
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_input->setFrame(false);
    m_input->setPlaceholderText(prompt);
    QPalette inputPalette = m_input->palette();
    inputPalette.setColor(QPalette::Base, Qt::transparent);
    m_input->setPalette(inputPalette);
    m_input->installEventFilter(this);

    static_cast<SymbolView *>(m_clear->face())->setColour(white(0.85));
    m_clear->setToolTip(literalToolTip(QStringLiteral("清除搜索")));
    m_clear->setAccessibleName(QStringLiteral("清除搜索"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(m_magnifier, 0, Qt::AlignVCenter);
    row->addWidget(m_input, 1, Qt::AlignVCenter);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);

    // QLineEdit::textEdited fires for the user's edits and not for setText() or clear(), so text
    // set by the caller is not reported back to it.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString &text) {
        showState();
        emit textEdited(text);
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // clear() does not raise the edit's textEdited, and setFocus() sends no event if the edit
        // already has focus, hence the explicit showState() and signal below.
        m_input->clear();
        m_input->setFocus(Qt::OtherFocusReason);
        showState();
        emit textEdited(QString());
    });
    showState();
}

void TerminalSearchField::setText(const QString &text)
{
    // Setting the same text again would move the caret to the end and drop the undo history, which
    // would hit the user at each keystroke if a caller echoed textEdited back.
    if (text == m_input->text())
        return;
    m_input->setText(text);
    showState();
}

QString TerminalSearchField::text() const
{
    return m_input->text();
}

bool TerminalSearchField::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still goes on to the edit. Qt has already moved the focus
    // when it sends these, so hasFocus() in showState() gives the new state.
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showState();
    return QWidget::eventFilter(watched, event);
}

void TerminalSearchField::showState()
{
    m_clear->setVisible(!m_input->text().isEmpty());
    m_magnifier->setColour(m_input->hasFocus() ? Palette::accent() : Palette::muted());
    update();
}

void TerminalSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), faded(Palette::panel(), 0.55));
    // A fixed 1 px underline, not the device-pixel hairline.
    painter.fillRect(QRect(0, height() - 1, width(), 1),
                     m_input->hasFocus() ? faded(Palette::accent(), 0.6) : Palette::line());
}
