// What the test runners share: the screens' headers, GoogleTest and Qt's test events.
#pragma once

#include "ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
