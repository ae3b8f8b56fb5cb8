// SPDX-License-Identifier: MIT
#include "core/library.h"

namespace textsubs {
const char DEFAULT_FONT_NAME[] = "___Default__";
}
