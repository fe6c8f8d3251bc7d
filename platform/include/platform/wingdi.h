// GDI32 for the Linux build: every GDI header, for code that uses GDI.
#pragma once
#include "platform/win32_types.h"
#include "platform/wingdi_object.h"
#include "platform/wingdi_dc.h"
#include "platform/wingdi_bitmap.h"
#include "platform/wingdi_region.h"
#include "platform/wingdi_draw.h"
#include "platform/wingdi_text.h"
#include "platform/wingdi_text_widths.h"
#include "platform/winuser_draw.h"
