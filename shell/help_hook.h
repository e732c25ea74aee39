// F1 in a dialog asks for help: the message-filter hook turns the key into
// the registered help message, posted to the dialog's top-level window.
#pragma once

#include "resources/exports.h"
