// Fixture of KZVQTMoviePlugin's suites: the plug-in beside KZVQuickTimePlugin, which opens
// the movies a program works on, and nothing of QuickTime left alive.
#pragma once

#include <qt_plugin_test.h>

namespace kzvqtmovie {

using qtplugintest::VideoMovie;
using rbhost::ObjectRef;
using rbhost::Value;

class QTMovieTest : public qtplugintest::QTPluginTest {
 protected:
  QTMovieTest() : QTPluginTest("KZVQTMoviePlugin") {}
};

}  // namespace kzvqtmovie
