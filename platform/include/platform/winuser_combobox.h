// USER32's COMBOBOX control for the Linux build, as a drop-down list
// (CBS_DROPDOWNLIST): rows of text with item data, one selected row shown
// in the box. The list does not open on screen; programs and the runtime
// choose rows with CB_SETCURSEL.
#pragma once
#include "platform/win32_types.h"

#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0003

#define CB_ERR (-1)
#define CB_GETEDITSEL 0x0140
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151

#define CBN_SELCHANGE 1
