// The rules of the mothership economy on the plain record: the dock, selling, the buy list and
// its delivery. They change the record and tell the player through a message sink; what they
// ask of the scene (open the menu, show a rush button, end the game) they return, and the
// record's behaviour does it.
#pragma once

#include <string>
#include <string_view>

#include "state/message_sink.h"
#include "state/vitals_record.h"

namespace sd::economy {

// Dock.
// The dock check's first half: true when the submarine has just arrived on the spot, so the
// menu opens; leaving the spot makes the next arrival open it again.
bool ArriveAtDock(VitalsRecord& v, bool onSpot);
// Once docked: the transport ship is back with money to count, the helicopter has landed.
bool SaleDue(const VitalsRecord& v);
bool DeliveryDue(const VitalsRecord& v);
void TransferCargoToMothership(VitalsRecord& v, MessageSink& out);
void RepairHull(VitalsRecord& v, MessageSink& out);
void RefillOxigen(VitalsRecord& v, MessageSink& out);

// Selling.
int CheckPriceOf(std::string_view item);
// True when a trip has set out.
bool SendToSell(VitalsRecord& v, MessageSink& out);
void RushSell(VitalsRecord& v, MessageSink& out);
void SellCargo(VitalsRecord& v, MessageSink& out);
// The trip's countdown on `dt` real seconds; true while a trip was under way.
bool StepSaleTimer(VitalsRecord& v, float dt);

// Buy list and delivery.
int NumberOfItemsInBuyList(const VitalsRecord& v, std::string_view upgrade);
// Whether one more bomb may be ordered: those held and those on order stay under the limit.
bool BombRoomLeft(const VitalsRecord& v);
// Pays and lists the item, or says why not; true when it was added.
bool AddToBuylist(VitalsRecord& v, std::string_view upgrade, MessageSink& out);
// True when the helicopter has set out.
bool RequestUpgrades(VitalsRecord& v);
void CancelUpgrades(VitalsRecord& v);
void RushUpgrade(VitalsRecord& v, MessageSink& out);
// Applies the whole list (`dt` is the frame's, for the vitals step of a new level); true when
// that step found the hull gone, so the game is over.
bool UpgradeAll(VitalsRecord& v, MessageSink& out, float dt);
// The buy list as the menu lists it, one line per item, into `text`.
void BuyListText(const VitalsRecord& v, std::string& text);
// The helicopter's countdown on `dt` real seconds; true while it was in the air.
bool StepDeliveryTimer(VitalsRecord& v, float dt);

}  // namespace sd::economy
