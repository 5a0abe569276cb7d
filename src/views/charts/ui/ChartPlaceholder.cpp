/*
 * Centres a status text and a retry button between two stretches. The constructor and both setters
 * store their values and end in showState, which derives the text and the button's visibility from
 * the loading flag and the callback together, so the setters may be called in either order.
 */
#include "views/charts/ui/ChartPlaceholder.h"

#include "market/theme/Palette.h"
#include "views/theme/TerminalTypography.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChartPlaceholder::ChartPlaceholder(bool loading, std::function<void()> retry, QWidget *parent)
    : QWidget(parent),
      m_loading(loading),
      m_retry(std::move(retry)),
      m_status(new QLabel(this)),
      m_retryButton(new QPushButton(QStringLiteral("重新加载"), this))
{
    setFont(TerminalTypography::system(11));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_status->setTextFormat(Qt::PlainText);
    QPalette statusColours = m_status->palette();
    statusColours.setColor(QPalette::WindowText, Palette::muted());
    m_status->setPalette(statusColours);
    QPalette buttonColours = m_retryButton->palette();
    buttonColours.setColor(QPalette::ButtonText, Palette::accent());
    m_retryButton->setPalette(buttonColours);
    // The click reads m_retry when it happens, so a callback replaced through setRetry takes
    // effect without a new connection.
    connect(m_retryButton, &QPushButton::clicked, this, [this] {
        if (m_retry)
            m_retry();
    });

    auto *stack = new QVBoxLayout(this);
    stack->setSpacing(8);
    stack->addStretch();
    stack->addWidget(m_status, 0, Qt::AlignHCenter);
    stack->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    stack->addStretch();
    showState();
}

void ChartPlaceholder::setLoading(bool loading)
{
    m_loading = loading;
    showState();
}

void ChartPlaceholder::setRetry(std::function<void()> retry)
{
    m_retry = std::move(retry);
    showState();
}

void ChartPlaceholder::showState()
{
    m_status->setText(m_loading ? QStringLiteral("加载中…") : QStringLiteral("暂无图表数据"));
    // Loading hides the button even when there is a callback; an empty std::function counts as
    // false and hides it too.
    m_retryButton->setVisible(!m_loading && m_retry);
}
