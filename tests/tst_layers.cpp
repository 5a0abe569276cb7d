// The folders under src/ are layers. A file includes only from its own layer and the layers
// below it, headless code never includes widget code, and the folders include each other
// without a circle. Among the views, only the shell makes windows: no window's folder includes
// another window's or the shell.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>

namespace {

// Bottom to top; the first folder of a path names its layer. Files directly in src/ (the
// application entry) belong to the top layer.
const QStringList layerOrder{"platform", "market", "sources", "stores", "views"};

// The folders under views/ that the windows stand on. The shell makes every window; each other
// folder under views/ is a window's (or one feature's windows).
const QStringList windowPieces{"views/charts", "views/groups", "views/instrument", "views/panel",
                               "views/theme", "views/updates", "views/window"};
const QString shellFolder = QStringLiteral("views/shell");

struct Include
{
    QString file;   // relative to src/
    QString target; // relative to src/
};

int layerOf(const QString &path)
{
    const qsizetype slash = path.indexOf(u'/');
    if (slash < 0)
        return int(layerOrder.size()) - 1;
    return int(layerOrder.indexOf(path.left(slash)));
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// A folder with its widgets: "views/market/ui/MarketView.h" counts as in "views/market".
QString folderWithWidgetsOf(const QString &path)
{
    const QString folder = folderOf(path);
    return folder.endsWith(u"/ui") ? folder.chopped(3) : folder;
}

// "views/monitor" for anything below it, empty outside the folders under views/.
QString viewFolderOf(const QString &path)
{
    const QStringList parts = path.split(u'/');
    return parts.size() > 2 && parts.first() == u"views" ? parts[0] + u'/' + parts[1] : QString();
}

bool isWindowFolder(const QString &folder)
{
    return !folder.isEmpty() && folder != shellFolder && !windowPieces.contains(folder);
}

// A window's folder is included only from itself and the shell, the shell only from the entry.
QStringList windowFaults(const QList<Include> &includes)
{
    QStringList faults;
    for (const Include &include : includes) {
        const QString from = viewFolderOf(include.file), to = viewFolderOf(include.target);
        if (from == to)
            continue;
        if (isWindowFolder(to) && from != shellFolder)
            faults << include.file + " includes " + include.target
                          + ", another window's; only the shell makes windows";
        if (to == shellFolder && include.file.contains(u'/'))
            faults << include.file + " includes " + include.target
                          + " from the shell, which only the entry includes";
    }
    return faults;
}

// The entry directly in src/ makes the application's widgets.
bool isWidgetCode(const QString &path)
{
    return path.startsWith(u"ui/") || path.contains(u"/ui/") || !path.contains(u'/');
}

QList<Include> includesUnder(const QString &root)
{
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                              QRegularExpression::MultilineOption);
    QList<Include> result;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QString text = QString::fromUtf8(file.readAll());
        const QString relative = path.mid(root.size() + 1);
        auto matches = directive.globalMatch(text);
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            // Generated files (moc output) are no part of the layering.
            if (QFile::exists(root + u'/' + target))
                result.append({relative, target});
        }
    }
    return result;
}

// One circle of the folder graph as "a -> b -> a", or empty.
QString circleIn(const QHash<QString, QSet<QString>> &edges)
{
    enum State { Unseen, Open, Done };
    QHash<QString, State> state;
    QStringList path;
    QString found;
    std::function<bool(const QString &)> visit = [&](const QString &node) {
        state[node] = Open;
        path.append(node);
        for (const QString &next : edges.value(node)) {
            if (state.value(next) == Open) {
                found = (path.mid(path.indexOf(next)) << next).join(u" -> ");
                return true;
            }
            if (state.value(next) == Unseen && visit(next))
                return true;
        }
        path.removeLast();
        state[node] = Done;
        return false;
    };
    QStringList nodes = edges.keys();
    nodes.sort();
    for (const QString &node : nodes)
        if (state.value(node) == Unseen && visit(node))
            return found;
    return {};
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void everyFolderIsALayer()
    {
        const QDir src(QStringLiteral(SOURCE_DIR));
        for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY2(layerOrder.contains(folder), qPrintable("src/" + folder + " is no layer"));
    }

    void includesPointDown()
    {
        QStringList faults;
        for (const Include &include : includesUnder(QStringLiteral(SOURCE_DIR))) {
            if (layerOf(include.target) > layerOf(include.file))
                faults << include.file + " includes " + include.target + " from a higher layer";
            if (isWidgetCode(include.target) && !isWidgetCode(include.file))
                faults << include.file + " is headless but includes the widget code " + include.target;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void foldersIncludeEachOtherWithoutACircle()
    {
        QHash<QString, QSet<QString>> edges;
        for (const Include &include : includesUnder(QStringLiteral(SOURCE_DIR))) {
            const QString from = folderWithWidgetsOf(include.file), to = folderWithWidgetsOf(include.target);
            if (from != to)
                edges[from].insert(to);
        }
        const QString circle = circleIn(edges);
        QVERIFY2(circle.isEmpty(), qPrintable("folders include each other in a circle: " + circle));
    }

    void onlyTheShellIncludesWindows()
    {
        const QStringList faults = windowFaults(includesUnder(QStringLiteral(SOURCE_DIR)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The check itself: a file reaching up, a circle and a window reaching another are found.
    void theCheckFindsFaults()
    {
        QCOMPARE(layerOf("market/quotes/Quote.h"), 1);
        QCOMPARE(layerOf("main.cpp"), int(layerOrder.size()) - 1);
        QVERIFY(layerOf("sources/gate/OrvelRequest.h") > layerOf("platform/Clock.h"));
        QVERIFY(isWidgetCode("views/charts/ui/CandleChart.h"));
        QVERIFY(!isWidgetCode("views/charts/CandleCrosshair.h"));
        QVERIFY(isWidgetCode("main.cpp"));
        QHash<QString, QSet<QString>> edges{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
        QCOMPARE(circleIn(edges), QStringLiteral("a -> b -> c -> a"));
        edges["c"].clear();
        QVERIFY(circleIn(edges).isEmpty());
        QCOMPARE(folderWithWidgetsOf("views/market/ui/MarketView.h"), QStringLiteral("views/market"));
        QCOMPARE(folderWithWidgetsOf("views/market/MarketTabs.h"), QStringLiteral("views/market"));

        QCOMPARE(windowFaults({{"views/shell/ui/App.cpp", "views/monitor/ui/Grid.h"},
                               {"main.cpp", "views/shell/ui/App.h"},
                               {"views/market/ui/View.cpp", "views/market/State.h"},
                               {"views/market/ui/View.cpp", "views/instrument/ui/Star.h"},
                               {"views/panel/ui/Panel.cpp", "views/window/Environment.h"}}),
                 QStringList());
        QCOMPARE(windowFaults({{"views/contracts/ui/Window.cpp", "views/monitor/ui/Grid.h"},
                               {"views/market/ui/View.h", "views/shell/Stores.h"},
                               {"views/newwindow/Texts.cpp", "views/market/State.h"},
                               {"views/panel/ui/Panel.cpp", "views/monitor/Texts.h"}})
                     .size(),
                 4);
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
