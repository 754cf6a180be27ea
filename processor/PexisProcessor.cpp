#include "processor/PexisProcessor.h"
