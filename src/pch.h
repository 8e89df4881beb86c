// Precompiled Qt headers shared by the library, the tests and the benchmarks.
#pragma once

#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#endif
