#include "results/RecordBookShell.h"

CString g_strRecordBookPlayer;
