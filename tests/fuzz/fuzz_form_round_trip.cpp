// Any byte string as a parameter reply: loaded into the form and built again, it never crashes
// and gives the same frame back up to the known normalisations, whenever its channel is in the
// band's range. The first input byte chooses the band.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "protocol/fields.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const e32::BandEntry& band = e32::BAND_TABLE[data[0] % e32::BAND_TABLE.size()];
  const e32::ByteView reply(data + 1, size - 1);

  e32::FormTexts form = e32::factory_defaults(band);
  const e32::FormTexts untouched = form;
  const auto frame = e32::ParamFrame::from_bytes(reply);
  if (!frame) {
    if (reply.size() >= e32::PARAM_REPLY_LEN) std::abort();
    return 0;  // too short: the form is left as it was
  }
  e32::apply_frame_to_form(*frame, form);
  if (form.band != untouched.band) std::abort();

  const auto rebuilt = e32::gather_param_frame(form);
  if (frame->chan > band.max_chan) {
    if (!std::holds_alternative<e32::InvalidInput>(rebuilt)) std::abort();
    return 0;
  }
  if (!std::holds_alternative<e32::ParamFrame>(rebuilt)) std::abort();
  const e32::ParamFrame& back = std::get<e32::ParamFrame>(rebuilt);

  if (!(back == e32::round_trip_normalised(*frame))) std::abort();
  return 0;
}
