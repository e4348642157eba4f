#include "app/runner.h"

namespace tw::app {
int runMain(int, char**) { return 0; }
}  // namespace tw::app
