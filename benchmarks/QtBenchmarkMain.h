#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <type_traits>

// Runs the registered benchmarks inside a Qt application of type `App`. A GUI application
// paints offscreen unless the caller names a platform: painting into an image needs no display.
template <typename App>
int runBenchmarksIn(int argc, char **argv)
{
    if constexpr (std::is_base_of_v<QGuiApplication, App>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
