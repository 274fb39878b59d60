// The register families' commands (E22, E220) behind the action buttons: the record read into
// the register form and written from it, checked against the module's answer, the product
// information, and the factory settings. Every frame is logged with its key as "**".
#include <QString>
#include <string>
#include <variant>

#include "link/transaction.hpp"
#include "protocol/registers.hpp"
#include "window/configurator_parts.hpp"
#include "window/messages.hpp"
#include "window/register_form.hpp"

namespace e32 {
namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const RegisterLayout& layout_of(const Model& model) { return *family_of(model).registers; }

//: Log line: an E32 command was answered FF FF FF, as a register family's module refuses what it
//: cannot take. Module is the menu: give it as that is translated
const char* const kLooksLikeRegisterFamily =
    QT_TRANSLATE_NOOP("e32::E32Configurator",
                      "The module answered FF FF FF, as an E22 or E220 answers a command it cannot "
                      "take: this looks like an E22 or E220, not an E32. Choose its model in the "
                      "Module menu; nothing was loaded or written.");

}  // namespace

std::optional<Bytes> E32Configurator::_send_register_command(ByteView data, std::size_t expect_len,
                                                             const std::string& label) {
  if (!_ensure_connected()) return std::nullopt;
  const Family& family = family_of(*model_);
  const RegisterLayout& layout = *family.registers;
  // At the family's own configuration pins (an E22's M0 low), its key masked in every line.
  const link::Framing framing{family.configuration,
                              [&layout](ByteView bytes) { return masked_hex_text(bytes, layout); }};
  link::TransactionResult result = link::run_transaction(
      *ser, rts_dtr_var.get(), data, expect_len, label, _log_fn(), framing, *services_.clock);
  if (result.device_gone) _drop_vanished_port(result.error);
  return std::move(result.reply);
}

// What went wrong with an answer, after the traffic line; none when it answered.
std::optional<QString> E32Configurator::_register_fault(const RegisterReply& reply,
                                                        const std::string& label) {
  const Family& family = family_of(*model_);
  switch (reply.kind) {
    case ReplyKind::answered:
      return std::nullopt;
    case ReplyKind::no_reply:
      //: Log line after a register command went unanswered; %1: the family (E22, E220), %2 and
      //: %3: the levels of its mode pins M0 and M1 (0 or 1). Module is the menu: give it as
      //: that is translated
      return tr("No answer: check that the module is an %1 in its configuration mode (M0=%2, "
                "M1=%3) and that the Module menu names its model.")
          .arg(qs(family.name))
          .arg(family.configuration.m0 ? 1 : 0)
          .arg(family.configuration.m1 ? 1 : 0);
    case ReplyKind::refused:
      //: Log line: a register command was answered FF FF FF; %1: the command's name in
      //: capitals (READ REGISTERS), as in the traffic lines; %2: the family (E22, E220).
      //: Module is the menu: give it as that is translated
      return tr("The module refused %1 (FF FF FF): check that it is an %2 and that the Module "
                "menu names its model.")
          .arg(qs(label), qs(family.name));
    case ReplyKind::short_reply:
    case ReplyKind::wrong_echo:
      break;
  }
  //: Log line: the answer to a register command was short or not its echo; %1: the command's
  //: name in capitals (READ REGISTERS), as in the traffic lines
  return tr("Unexpected reply to %1: nothing was loaded.").arg(qs(label));
}

bool E32Configurator::_answered_as_register_family(ByteView reply) {
  if (!register_refusal(reply)) return false;
  _log(tr(kLooksLikeRegisterFamily));
  return true;
}

void E32Configurator::_read_registers() {
  const RegisterLayout& layout = layout_of(*model_);
  const std::string label = "READ REGISTERS";
  const auto reply =
      _send_register_command(read_record_frame(layout), register_reply_len(layout.length), label);
  if (!reply) return;
  const RegisterReply parsed = parse_register_reply(*reply, 0x00, layout.length);
  if (const auto fault = _register_fault(parsed, label)) {
    _log(*fault);
    return;
  }
  register_form_->show_settings(*decode_record(*model_, parsed.data));
  //: Log line: the form now shows the settings the module sent
  _log(tr("Form updated from module reply."));
}

void E32Configurator::_write_registers() {
  const auto gathered = register_form_->settings();
  if (const auto* invalid = std::get_if<Message>(&gathered)) {
    //: Title of an error box: the form holds a value the module cannot take
    services_.dialogs->error(this, tr("Invalid input"), in_language(*invalid));
    return;
  }
  const RegisterSettings& settings = std::get<RegisterSettings>(gathered);
  const Persistence persistence = register_form_->persistence();
  const auto built = write_record_frame(*model_, settings, persistence);
  if (const auto* refused = std::get_if<RecordRefused>(&built)) {
    //: Text of the "Invalid input" box; %1: the model (E22-400T30), %2: the setting's name
    //: as a profile writes it (channel)
    const QString text =
        tr("The %1 cannot hold this %2.")
            .arg(qs(model_->name),
                 qs(refused->field ? field_name(*refused->field) : std::string_view("record")));
    //: Title of an error box: the form holds a value the module cannot take
    services_.dialogs->error(this, tr("Invalid input"), text);
    return;
  }
  const Bytes& frame = std::get<Bytes>(built);
  const RegisterLayout& layout = layout_of(*model_);
  const bool saved = persistence == Persistence::kept;
  // The traffic line keeps its English; the question speaks the window's language.
  const std::string mode_txt = saved ? "SAVE" : "NO-SAVE";
  //: In the "Confirm write" question: the write is kept across power-down
  const QString save = tr("SAVE");
  //: In the "Confirm write" question: the write is lost at power-down
  const QString no_save = tr("NO-SAVE");
  //: Question before a write; %1: SAVE or NO-SAVE as translated; %2: the bytes in hexadecimal
  const QString question = tr("Write these parameters to the module (%1)?\n\nBytes: %2")
                               .arg(saved ? save : no_save, qs(masked_hex_text(frame, layout)));
  //: Title of the question before a write
  if (!services_.dialogs->ask_yes_no(this, tr("Confirm write"), question)) return;
  const auto data_len = static_cast<std::uint8_t>(frame.size() - REG_HEADER_LEN);
  const std::string label = "WRITE REGISTERS (" + mode_txt + ")";
  const auto reply = _send_register_command(frame, register_reply_len(data_len), label);
  if (!reply) return;
  // It went: the key typed is not kept a moment longer than needed.
  register_form_->show_settings(settings);
  const RegisterReply parsed = parse_register_reply(*reply, 0x00, data_len);
  if (const auto fault = _register_fault(parsed, label)) {
    _log(*fault);
    return;
  }
  if (write_answer_holds(layout, frame, parsed.data)) {
    //: Log line after a register write; the key is left out of the comparison because the
    //: module answers it as 0
    _log(
        tr("Write confirmed: the module's answer holds the registers written (the key, which "
           "it answers as 0, aside)."));
  } else {
    //: Log line after a register write; 'Read Parameters' is the button: give it as that is
    //: translated
    _log(
        tr("Warning: the module's answer does not hold the registers written. Use 'Read "
           "Parameters' to check what it keeps."));
  }
}

void E32Configurator::_read_product_info() {
  const RegisterLayout& layout = layout_of(*model_);
  const auto command = read_product_info_frame(layout);
  if (!command) {
    //: Log line after Read Version with a family that has none; %1: the family (E220)
    _log(tr("The %1 has neither a version command nor product information: nothing was sent.")
             .arg(qs(family_of(*model_).name)));
    return;
  }
  const ProductInfoPlace place = layout.product_info;
  const std::string label = "READ PRODUCT INFO";
  const auto reply = _send_register_command(*command, register_reply_len(place.length), label);
  if (!reply) return;
  const RegisterReply parsed = parse_register_reply(*reply, place.reg, place.length);
  if (const auto fault = _register_fault(parsed, label)) {
    _log(*fault);
    return;
  }
  //: Log line after Read Version with an E22; %1: the first register in hexadecimal (80), H
  //: marks hexadecimal; %2: the bytes in hexadecimal
  _log(tr("Product information (registers %1H up): %2. The maker publishes no meaning of these "
          "bytes.")
           .arg(qs(hex_byte(place.reg)), qs(hex_text(parsed.data))));
}

void E32Configurator::_restore_register_defaults() {
  register_form_->show_settings(*model_defaults(*model_));
  register_form_->set_persistence(Persistence::kept);
  //: Log line; %1: the band as the Frequency Band drop-down shows it. NOT is stressed
  _log(tr("Form reset to factory-default values for %1. This does NOT send anything to the "
          "module.")
           .arg(qs(model_->name)));
}

}  // namespace e32
