#pragma once

#include <QString>

#include <cstdint>

// The busy flags of the skin engine and the bounded wait on them. The flags are 16-bit booleans
// (True is exactly -1) that keep a drawing or loading routine from starting while another is half
// done; events pumped during such work can start other handlers on the same thread.
namespace vt {
class Clock;
class EventPump;
} // namespace vt

namespace vt::basGeneral {

inline std::int16_t GeneralBusy = 0; // a theme file is being loaded
inline std::int16_t SubBusy = 0;     // a button is being drawn, skinned or rebuilt

// Pumps events at least once, then keeps pumping while the chosen flag (GeneralBusy for a non-zero
// `which`, else SubBusy) is exactly -1, for at most `seconds` seconds. `caller` names the waiting
// routine and takes no part in the wait. The events are pumped by `pump` and the time read from
// `clock`; the shorter form takes both from the service registry.
void WaitWhileBusy(std::int32_t seconds, std::int16_t which, const QString& caller, EventPump& pump, Clock& clock);
void WaitWhileBusy(std::int32_t seconds, std::int16_t which, const QString& caller);

} // namespace vt::basGeneral
