// The record book's process-wide golfer name.
#pragma once

#include "platform/mfc_string.h"

// The golfer whose records the record book shows first; set by the golfer
// selection and the trophy case before they open the record book, emptied
// when a record book is destroyed.
extern CString g_strRecordBookPlayer;
