#pragma once

class QProgressBar;

// A thin bar that runs without end while work of unknown length goes on.
QProgressBar *busySpinner(int width);
