#include "util/IMainToolbarWindow.h"

IMainToolbarWindow *clsMainToolbarWindowStatics::g_singleton = nullptr;
