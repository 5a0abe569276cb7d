/*
 * Lays out a fixed invitation: a star, two lines of text and a button that asks `openWindow` for
 * the window "catalog". It reads no state and does not change after construction, so its owner
 * decides when it is shown.
 */
#include "views/market/ui/MarketEmptyState.h"

#include "market/theme/Palette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Makes a centred label. The colour is set on a copy of the label's palette and given back to that
// label, so other widgets keep theirs.
QLabel *line(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

MarketEmptyState::MarketEmptyState(std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent)
{
    auto *star = new SymbolView(Symbol::star, QSize(44, 44), 36, this);
    star->setColour(Palette::accent());
    // Made without a parent because it is handed to the button as its face.
    auto *browseFace = line(QStringLiteral("浏览全市场"), TerminalTypography::control(), Palette::accent(), nullptr);
    browseFace->setContentsMargins(12, 6, 12, 6);
    m_browse = new TerminalButton(browseFace, this);
    m_browse->setToolTip(QStringLiteral("打开发现品种窗口"));
    // The callback is moved into the lambda, so the parameter must not be used further down in the
    // constructor.
    connect(m_browse, &TerminalButton::clicked, this, [openWindow = std::move(openWindow)] {
        openWindow(QStringLiteral("catalog"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    // This stretch and the one at the end share the spare height, which keeps the block centred
    // vertically.
    layout->addStretch();
    layout->addWidget(star, 0, Qt::AlignHCenter);
    layout->addWidget(line(QStringLiteral("添加第一个自选品种"), TerminalTypography::system(20, QFont::DemiBold),
                           Qt::white, this));
    layout->addWidget(line(QStringLiteral("浏览全市场，收藏你关注的股票或期货合约"), TerminalTypography::body(),
                           Palette::muted(), this));
    layout->addWidget(m_browse, 0, Qt::AlignHCenter);
    layout->addStretch();
}
