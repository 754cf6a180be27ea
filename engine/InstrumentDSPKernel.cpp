#include "engine/InstrumentDSPKernel.h"
