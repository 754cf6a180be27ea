#pragma once

#include "FactorySounds.h"

// One function per pack folder, each in the file of its name: a pack's sounds are designed,
// auditioned and changed together.
FactoryPack makeBankAPack();
FactoryPack makeBankBPack();
FactoryPack makeBankCPack();
FactoryPack makeBrassSectionPack();
FactoryPack makeLeadLinesPack();
FactoryPack makeMpePack();
FactoryPack makeNightCircuitsPack();
FactoryPack makeTapeGardenPack();
FactoryPack makeTemplatesPack();
