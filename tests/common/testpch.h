// Precompiled headers for the test executables.
#pragma once

#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtTest>
#endif
