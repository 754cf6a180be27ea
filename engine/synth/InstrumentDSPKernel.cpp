#include "engine/synth/InstrumentDSPKernel.h"
