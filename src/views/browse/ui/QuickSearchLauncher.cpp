#include "views/browse/ui/QuickSearchLauncher.h"

#include "views/theme/ui/ComingLaterNotice.h"

#include <QDialog>
#include <QShortcut>
#include <QVBoxLayout>

QuickSearchLauncher::QuickSearchLauncher(CatalogStore &, MarketStore &, QWidget *window)
    : QObject(window), m_window(window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), window);
    connect(shortcut, &QShortcut::activated, this, &QuickSearchLauncher::open);
}

void QuickSearchLauncher::open()
{
    if (m_sheet) {
        m_sheet->raise();
        return;
    }
    m_sheet = new QDialog(m_window);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->setWindowModality(Qt::WindowModal);
    m_sheet->setWindowTitle(QStringLiteral("快速搜索"));
    auto *layout = new QVBoxLayout(m_sheet);
    layout->addWidget(new ComingLaterNotice(QStringLiteral("快速搜索"), m_sheet));
    m_sheet->show();
}
