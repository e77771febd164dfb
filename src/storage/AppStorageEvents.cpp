#include "storage/AppStorageEvents.h"
