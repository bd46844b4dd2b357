'use strict';
// Accounts, their owned orbs and dragons and their decks, in one JSON file in the data folder;
// with battle hosts set up, also the games given to them ("games", kept by lib/hosts.js).
// The first start seeds the file from the seed settings and the app package's sample records;
// every change is written through at once (a new file renamed over the old, so a crash never
// leaves half a file).
const fs = require('fs');
const path = require('path');
const { hashPassword } = require('./auth');

const FILE_NAME = 'backend.json';
const FORMAT = 1;
const SLOTS = 5;
const USER_TEXT = ['id', 'email', 'wallet', 'selectedDeckId', 'tqp', 'qelt'];
const USER_INT = ['win', 'draw', 'lose', 'mmr'];

function readJsonFile(file) {
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

function text(v) {
  return v === undefined || v === null ? '' : String(v);
}

function int(v) {
  const n = Number(v);
  return Number.isInteger(n) ? n : 0;
}

function userScalars(src) {
  const u = {};
  for (const k of USER_TEXT) u[k] = text(src[k]);
  for (const k of USER_INT) u[k] = int(src[k]);
  return u;
}

function idOf(obj) {
  return obj && typeof obj === 'object' ? text(obj.id) : '';
}

function seedAccount(entry, assetsDir) {
  const asset = (name) => readJsonFile(path.join(assetsDir, name));
  const me = asset(entry.user);
  const user = userScalars({ ...me, ...(entry.set || {}), email: entry.email });
  const decks = (Array.isArray(me.deckList) ? me.deckList : []).map((d) => ({
    id: text(d.id),
    dragon: idOf(d.dragon),
    orbs: Array.from({ length: SLOTS }, (_, i) => idOf(d['orbSlot' + (i + 1)])),
  }));
  return {
    email: entry.email.toLowerCase(),
    password: hashPassword(entry.password),
    user,
    decks,
    orbs: asset(entry.orbs).list || [],
    dragons: asset(entry.dragons).list || [],
  };
}

class Store {
  constructor(file, data) {
    this.file = file;
    this.data = data;
  }

  // Opens the data file in dataDir, seeding it on the first start. A file that is there but
  // cannot be read is an error: it is never overwritten.
  static open({ dataDir, seed, assetsDir }) {
    fs.mkdirSync(dataDir, { recursive: true, mode: 0o700 });
    const file = path.join(dataDir, FILE_NAME);
    let data;
    if (fs.existsSync(file)) {
      data = readJsonFile(file);
      if (!data || data.format !== FORMAT || !Array.isArray(data.accounts)) {
        throw new Error(`${file} is not a backend data file of format ${FORMAT}`);
      }
      return new Store(file, data);
    }
    data = { format: FORMAT, accounts: seed.accounts.map((e) => seedAccount(e, assetsDir)) };
    const store = new Store(file, data);
    store.save();
    return store;
  }

  save() {
    const tmp = `${this.file}.${process.pid}.tmp`;
    fs.writeFileSync(tmp, JSON.stringify(this.data, null, 1), { mode: 0o600 });
    fs.renameSync(tmp, this.file);
  }

  byEmail(email) {
    const e = text(email).toLowerCase();
    return this.data.accounts.find((a) => a.email === e) || null;
  }

  byUserId(userId) {
    return this.data.accounts.find((a) => a.user.id === userId) || null;
  }
}

// The reply shapes the client reads.

function orbOf(account, id) {
  return (id && account.orbs.find((o) => o.id === id)) || null;
}

function dragonOf(account, id) {
  return (id && account.dragons.find((d) => d.id === id)) || null;
}

function deckJson(account, deck) {
  const dragon = dragonOf(account, deck.dragon);
  const out = { id: deck.id, dragon: dragon ? { ...dragon, deckId: deck.id } : null };
  deck.orbs.forEach((id, i) => {
    out['orbSlot' + (i + 1)] = orbOf(account, id);
  });
  return out;
}

function userJson(account) {
  return { ...account.user, deckList: account.decks.map((d) => deckJson(account, d)) };
}

module.exports = { Store, SLOTS, orbOf, dragonOf, deckJson, userJson };
