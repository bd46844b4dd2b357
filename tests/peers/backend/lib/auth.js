'use strict';
// Passwords and tokens. Passwords are kept as salted scrypt hashes; access and refresh tokens are
// random and live in memory only, so a restart signs everyone out but keeps their data.
const crypto = require('crypto');

const KEY_BYTES = 32;
// Bounds what a flood of sign-ins can make the backend hold; the oldest token goes first.
const MAX_TOKENS = 10000;

function hashPassword(password, salt = crypto.randomBytes(16)) {
  const hash = crypto.scryptSync(String(password), salt, KEY_BYTES);
  return { salt: salt.toString('base64'), hash: hash.toString('base64') };
}

// An unknown account still pays for one hash, so the reply time does not tell which e-mails exist.
const NO_ACCOUNT = hashPassword(crypto.randomBytes(16).toString('hex'));

function checkPassword(password, record) {
  const rec = record && record.salt && record.hash ? record : NO_ACCOUNT;
  const want = Buffer.from(rec.hash, 'base64');
  const got = crypto.scryptSync(String(password), Buffer.from(rec.salt, 'base64'), want.length || KEY_BYTES);
  return record === rec && want.length === got.length && crypto.timingSafeEqual(want, got);
}

function newToken() {
  return crypto.randomBytes(KEY_BYTES).toString('base64url');
}

// Tokens of one kind: token -> { userId, expires }. Listeners hear the user of each new token.
class TokenTable {
  constructor(lifeSeconds) {
    this.lifeMs = lifeSeconds * 1000;
    this.map = new Map();
    this.listeners = [];
  }
  issue(userId) {
    const now = Date.now();
    for (const [tok, v] of this.map) {
      if (v.expires > now && this.map.size < MAX_TOKENS) break;
      this.map.delete(tok);
    }
    const tok = newToken();
    this.map.set(tok, { userId, expires: now + this.lifeMs });
    for (const fn of this.listeners) fn(userId);
    return tok;
  }
  user(tok) {
    if (typeof tok !== 'string' || tok === '') return null;
    const v = this.map.get(tok);
    if (!v) return null;
    if (v.expires <= Date.now()) {
      this.map.delete(tok);
      return null;
    }
    return v.userId;
  }
  drop(tok) {
    this.map.delete(tok);
  }
}

class Tokens {
  constructor({ accessSeconds, refreshSeconds }) {
    this.access = new TokenTable(accessSeconds);
    this.refresh = new TokenTable(refreshSeconds);
    this.refreshSeconds = refreshSeconds;
  }
  // A refresh token is good once: using it hands out a new one.
  takeRefresh(tok) {
    const userId = this.refresh.user(tok);
    if (userId !== null) this.refresh.drop(tok);
    return userId;
  }
}

module.exports = { hashPassword, checkPassword, Tokens };
