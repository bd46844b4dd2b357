/*
 * Turns the roster's answer about a login into a verdict that carries either a copy of the game or
 * a reason and close code. A missing roster is refused before anything is looked up.
 */
#include "battle/SF_Marbix_GameSource.h"

#include "syncframe/QV_SN_Connect.h"

SF_Marbix_GameSource::Verdict SF_Marbix_GameSource::Refused(std::string why, QV_SN_CLOSE_REASON code) {
  Verdict v;
  v.why = std::move(why);
  v.code = code;
  return v;
}

SF_Marbix_GameSource::Verdict SF_Marbix_RosterSource::Check_Login(const std::string& game_id,
                                                                   const std::string& user_id,
                                                                   const std::string& token) {
  using R = QV_SN_CLOSE_REASON;
  if (!roster) return Refused("no roster", R::UnknownGame);
  const SF_Marbix_Roster::LOGIN_CHECK check = roster->Check_Login(game_id, user_id, token);
  switch (check) {
    case SF_Marbix_Roster::LOGIN_CHECK::Ok: break;
    case SF_Marbix_Roster::LOGIN_CHECK::NoGame: return Refused(SF_Marbix_Roster::Name(check), R::UnknownGame);
    case SF_Marbix_Roster::LOGIN_CHECK::BadTicket: return Refused(SF_Marbix_Roster::Name(check), R::BadTicket);
    // Any result not named above is refused too, so a new check value can't let a login through by
    // accident.
    default: return Refused(SF_Marbix_Roster::Name(check), R::NotParticipant);
  }
  Verdict v;
  v.ok = true;
  // Relies on Ok meaning that the roster holds this game id, since Find's result is dereferenced
  // directly. The verdict owns a copy, so clearing its tickets leaves the roster's own in place
  // for later logins.
  v.game = *roster->Find(game_id);
  // The tickets stay in the roster: a verdict passes through logs and threads.
  for (SF_Marbix_Roster::User& u : v.game.users) u.ticket.clear();
  return v;
}
