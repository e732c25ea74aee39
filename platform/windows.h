// Everything the saver uses of our Windows 3.1 services.
#pragma once

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/mmsystem.h"
#include "platform/types.h"
#include "platform/user.h"
