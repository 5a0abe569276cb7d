/*
 * Keeps the fixed table of windows, and answers id lookups and titles from it.
 */
#include "views/shell/WindowScene.h"

#include "stores/app/AppChannel.h"

QString WindowScene::title() const
{
    // The main window ignores its titleText, which is why its row leaves that empty.
    return id == QLatin1String("market") ? AppChannel::name() : AppChannel::windowTitle(titleText);
}

const QList<WindowScene> &WindowScenes::all()
{
    // Built on the first call and kept, so the returned reference stays valid. The "monitor" row,
    // for example, opens at 1440 × 900, has no minimum, can be resized and takes the quick search.
    static const QList<WindowScene> scenes{
        {"market", {}, QSize(1400, 880), QSize(1100, 720), false, true},
        {"main-contracts", "期货主力", QSize(1200, 820), QSize(900, 650), false, true},
        {"product-contracts", "同品种对比", QSize(1380, 900), QSize(1060, 730), false, true},
        {"catalog", "发现品种", QSize(1080, 780), QSize(900, 680), false, false},
        {"monitor", "多品种看盘", QSize(1440, 900), std::nullopt, false, true},
        {"monitor-settings", "整组看盘设置", std::nullopt, std::nullopt, true, false},
        {"us-extended", "美股盘前／盘后", QSize(860, 560), std::nullopt, false, false},
        {"groups", "自选分组", QSize(840, 620), QSize(740, 520), false, false},
    };
    return scenes;
}

std::optional<WindowScene> WindowScenes::find(const QString &id)
{
    for (const WindowScene &scene : all()) {
        if (scene.id == id)
            return scene;
    }
    return std::nullopt;
}
