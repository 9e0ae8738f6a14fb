#include "app/App.h"

namespace zelkar {

int runApp(int, char**) { return 0; }

}  // namespace zelkar
