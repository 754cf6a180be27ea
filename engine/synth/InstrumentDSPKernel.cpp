#include "engine/kernel/InstrumentDSPKernel.h"
