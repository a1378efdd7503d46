#include "implementations/screenshot/IScreenshot.h"

IScreenshot::~IScreenshot() = default;
