// The languages the clock speaks: Japanese, its own and the default, and
// English.
#pragma once

enum class TLanguage { Japanese, English };
