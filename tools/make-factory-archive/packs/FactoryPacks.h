#pragma once

#include "FactorySounds.h"

// One function per pack folder, each in the file of its name: a pack's sounds are designed,
// auditioned and changed together.
FactoryPack makeBankAPack();
FactoryPack makeSubStationPack();
FactoryPack makeAcidWorksPack();
FactoryPack makeLeadLinesPack();
FactoryPack makeBrassSectionPack();
FactoryPack makeBankCPack();
FactoryPack makeBankBPack();
FactoryPack makePadFieldsPack();
FactoryPack makeKeyRoomPack();
FactoryPack makeArpMachinesPack();
FactoryPack makeStepMotionPack();
FactoryPack makeTapeGardenPack();
FactoryPack makePlucksAndMalletsPack();
FactoryPack makeNightCircuitsPack();
FactoryPack makeTextureLabPack();
FactoryPack makeMpePack();
FactoryPack makePressurePointsPack();
FactoryPack makeTemplatesPack();
