-- ERP database of the embedded installation (SQLite).
--
-- Conventions
--   * A table code is a module code plus two letters; a column is the table's two letters plus
--     three digits. Key columns come first.
--   * Dates are "YYYYMMDD" texts, times "hh:nn:ss" texts, amounts, ratios and counts numbers,
--     flags "Y"/"N" texts.
--   * Business tables carry the audit columns COMPANY, CREATOR, USR_GROUP, CREATE_DATE,
--     MODIFIER, MODI_DATE and FLAG (a change counter, 1 when the row is inserted).
--   * Lookup answers (which columns a query returns, in which order) are fixed in
--     host/services/QueryCatalogue.cpp; the column comments here say what each column means.
--   * Changes to this file are additive only: the application server and the services object
--     read these names.

-- Mold orders, one row per order.
CREATE TABLE IF NOT EXISTS MTMTA (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  TA001 TEXT NOT NULL,        -- order type (CMSMQ.MQ001)
  TA002 TEXT NOT NULL,        -- order number, up to 11 characters
  TA003 TEXT,                 -- order date
  TA004 TEXT,                 -- document date
  TA005 TEXT,                 -- kind: 1 new mold, 2 mold repair
  TA006 TEXT,                 -- mold number (MTMMB.MB001)
  TA007 TEXT,                 -- customer code (COPMA.MA001)
  TA008 TEXT,                 -- customer's order number
  TA009 TEXT,                 -- collection method: 1 at once, 2 shared by ratio, 3 instalments, 4 shared by quantity
  TA010 INTEGER,              -- collection days
  TA011 TEXT,                 -- tax kind: 1 included, 2 added, 3 zero rate, 4 exempt, 9 none
  TA012 REAL,                 -- tax rate (0.05 = 5%)
  TA013 TEXT,                 -- currency
  TA014 REAL,                 -- exchange rate
  TA015 REAL,                 -- order amount
  TA016 REAL,                 -- company share ratio (0..1)
  TA017 REAL,                 -- customer share ratio (0..1)
  TA018 REAL,                 -- planned share quantity
  TA019 REAL,                 -- planned share amount
  TA020 REAL,                 -- amount booked, original currency
  TA021 REAL,                 -- receivable amount
  TA022 TEXT,                 -- department code
  TA023 TEXT,                 -- remark
  TA024 INTEGER DEFAULT 0,    -- send count (fax and e-mail)
  TA025 INTEGER DEFAULT 0,    -- print count
  TA026 TEXT,                 -- sign-off status: 0 waiting, 1 in progress, 2 returned, 3 approved, 4..6 cancelling, N none
  TA027 TEXT,                 -- confirmation: Y confirmed, N not confirmed, V void
  TA028 TEXT,                 -- confirmed by (ADMMF.MF001)
  TA029 TEXT,                 -- quotation type the order came from
  TA030 TEXT,                 -- quotation number the order came from
  TA031 REAL,                 -- receivable amount before tax, original currency
  TA032 REAL,                 -- tax, original currency
  TA033 REAL,                 -- tax booked, original currency
  PRIMARY KEY (TA001, TA002)
);
CREATE INDEX IF NOT EXISTS MTMTA_TA003 ON MTMTA (TA003);
CREATE INDEX IF NOT EXISTS MTMTA_TA007 ON MTMTA (TA007);

-- Payment stages of a mold order, one row per stage.
CREATE TABLE IF NOT EXISTS MTMTB (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  TB001 TEXT NOT NULL,        -- order type
  TB002 TEXT NOT NULL,        -- order number
  TB003 TEXT NOT NULL,        -- stage sequence number ("0001")
  TB004 TEXT,                 -- stage: 1 at once, 2 deposit, 3 trial, 4 trial done, 5 mold done, 6..8 other
  TB005 REAL,                 -- ratio of the order amount (0..1)
  TB006 REAL,                 -- receivable amount
  TB007 TEXT,                 -- planned collection date
  TB008 TEXT,                 -- settled: Y/N
  TB009 TEXT,                 -- settlement voucher type
  TB010 TEXT,                 -- settlement voucher number
  TB011 TEXT,                 -- settlement voucher sequence
  TB012 TEXT,                 -- remark
  TB013 REAL,                 -- amount before tax, original currency
  TB014 REAL,                 -- tax, original currency
  PRIMARY KEY (TB001, TB002, TB003)
);

-- Voucher types.
CREATE TABLE IF NOT EXISTS CMSMQ (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MQ001 TEXT NOT NULL PRIMARY KEY, -- voucher type code
  MQ002 TEXT,                 -- name
  MQ003 TEXT,                 -- voucher kind ("F1" mold orders)
  MQ004 TEXT,                 -- note code to preset (CMSMS kind 1)
  MQ005 TEXT,                 -- notes may be changed: Y/N
  MQ006 TEXT,                 -- sign-in code to preset (CMSMS kind 2)
  MQ007 TEXT,                 -- sign-in lines may be changed: Y/N
  MQ008 TEXT,                 -- numbering: 1 by day, 2 by month, 3 running
  MQ009 TEXT,                 -- confirm on save: Y/N
  MQ010 TEXT,                 -- notes on every page: Y/N
  MQ011 TEXT,                 -- sign-in lines on every page: Y/N
  MQ012 TEXT,                 -- layout style name
  MQ013 TEXT,                 -- style may be changed: Y/N
  MQ014 TEXT,                 -- title printed on the voucher
  MQ015 TEXT                  -- totals on every page: Y/N
);

-- Customers.
CREATE TABLE IF NOT EXISTS COPMA (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MA001 TEXT NOT NULL PRIMARY KEY, -- customer code
  MA002 TEXT,                 -- name
  MA003 TEXT,                 -- full name
  MA004 TEXT,                 -- representative
  MA005 TEXT,                 -- contact person
  MA006 TEXT,                 -- telephone
  MA007 TEXT,                 -- second telephone
  MA008 TEXT,                 -- fax number
  MA009 TEXT,                 -- e-mail address
  MA010 TEXT,                 -- address
  MA011 TEXT                  -- currency
);

-- Molds.
CREATE TABLE IF NOT EXISTS MTMMB (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MB001 TEXT NOT NULL PRIMARY KEY, -- mold number
  MB002 TEXT,                 -- name (Chinese)
  MB003 TEXT,                 -- name (English)
  MB004 TEXT,                 -- technical description (size, material)
  MB005 INTEGER,              -- cavities
  MB006 TEXT,                 -- drawing number
  MB007 TEXT,                 -- customer code (COPMA.MA001)
  MB022 TEXT                  -- mold maker
);

-- Users.
CREATE TABLE IF NOT EXISTS ADMMF (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MF001 TEXT NOT NULL PRIMARY KEY, -- user ID
  MF002 TEXT,                 -- name
  MF003 TEXT,                 -- role ("000000" super user)
  MF004 TEXT,                 -- user group
  MF005 TEXT,                 -- e-mail address
  MF006 TEXT                  -- department code
);

-- Send log: one row per fax or e-mail outcome. Rows have no key of their own (rowid).
CREATE TABLE IF NOT EXISTS ADMTA (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  TA001 TEXT,                 -- program ID
  TA002 TEXT,                 -- receiver key, or "Email"
  TA003 TEXT,                 -- sent: Y/N
  TA004 TEXT,                 -- message
  TA005 TEXT,                 -- time
  TA006 TEXT                  -- date
);

-- Voucher types registered for electronic sign-off.
CREATE TABLE IF NOT EXISTS ADMMQ (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MQ001 TEXT NOT NULL,        -- program ID
  MQ002 TEXT NOT NULL,        -- voucher type (CMSMQ.MQ001)
  MQ003 TEXT,                 -- sign-off flow code
  MQ004 TEXT,                 -- active: Y/N
  PRIMARY KEY (MQ001, MQ002)
);

-- Programs.
CREATE TABLE IF NOT EXISTS ADMMB (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MB001 TEXT NOT NULL PRIMARY KEY, -- program ID ("ZEZE02")
  MB002 TEXT,                 -- program name
  MB003 TEXT,                 -- module code ("MTM")
  MB004 TEXT,                 -- printer name
  MB005 TEXT                  -- help id
);

-- Print settings of a program.
CREATE TABLE IF NOT EXISTS CMSMT (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MT001 TEXT NOT NULL PRIMARY KEY, -- program ID
  MT002 TEXT,                 -- note code to preset
  MT003 TEXT,                 -- notes may be changed: Y/N
  MT004 TEXT,                 -- note line 1 when no code is preset
  MT005 TEXT,                 -- note line 2
  MT006 TEXT,                 -- note line 3
  MT007 TEXT,                 -- notes position: 1 foot, 2 head
  MT008 TEXT,                 -- sign-in code to preset
  MT009 TEXT,                 -- sign-in lines may be changed: Y/N
  MT010 TEXT,                 -- sign-in line 1 when no code is preset
  MT011 TEXT,                 -- sign-in line 2
  MT012 TEXT,                 -- sign-in line 3
  MT013 INTEGER,              -- copies
  MT014 TEXT,                 -- layout style name
  MT015 TEXT,                 -- style may be changed: Y/N
  MT016 TEXT,                 -- totals on every page: Y/N
  MT017 TEXT,                 -- notes on every page: Y/N
  MT018 TEXT                  -- sign-in lines on every page: Y/N
);

-- Notes (kind 1) and sign-in lines (kind 2).
CREATE TABLE IF NOT EXISTS CMSMS (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  MS001 TEXT NOT NULL,        -- kind: 1 note, 2 sign-in
  MS002 TEXT NOT NULL,        -- code, up to 6 characters
  MS003 TEXT,                 -- name
  MS004 TEXT,                 -- line 1
  MS005 TEXT,                 -- line 2
  MS006 TEXT,                 -- line 3
  PRIMARY KEY (MS001, MS002)
);

-- Company master; the lookup answers ML002..ML028, one line each.
CREATE TABLE IF NOT EXISTS CMSML (
  COMPANY TEXT, CREATOR TEXT, USR_GROUP TEXT, CREATE_DATE TEXT,
  MODIFIER TEXT, MODI_DATE TEXT, FLAG INTEGER DEFAULT 1,
  ML001 TEXT NOT NULL PRIMARY KEY, -- company ID
  ML002 TEXT,                 -- line 1: company name
  ML003 TEXT,                 -- line 2: telephone
  ML004 TEXT,                 -- line 3: fax
  ML005 TEXT,                 -- address
  ML006 TEXT,                 -- English name
  ML007 TEXT,                 -- English address
  ML008 TEXT,                 -- tax registration number
  ML009 TEXT,                 -- representative
  ML010 TEXT,                 -- e-mail address
  ML011 TEXT,                 -- web site
  ML012 TEXT,                 -- postal code
  ML013 TEXT,                 -- local currency
  ML014 TEXT,                 -- second telephone
  ML015 TEXT,                 -- second fax
  ML016 TEXT,                 -- factory address
  ML017 TEXT,                 -- factory telephone
  ML018 TEXT,                 -- bank
  ML019 TEXT,                 -- bank account
  ML020 TEXT,                 -- short name
  ML021 TEXT,                 -- tax office
  ML022 TEXT,                 -- registration date
  ML023 TEXT,                 -- capital
  ML024 TEXT,                 -- industry
  ML025 TEXT,                 -- contact person
  ML026 TEXT,                 -- contact telephone
  ML027 TEXT,                 -- remark 1
  ML028 TEXT                  -- remark 2
);

-- Database version per system code ("QM").
CREATE TABLE IF NOT EXISTS NRVME (
  ME001 TEXT NOT NULL PRIMARY KEY, -- system code
  ME002 TEXT,                 -- version tag ("QMDB7.2.0000")
  ME003 TEXT                  -- date of the last update
);

-- System information of a company: key/value pairs (Sys001 date kind, Sys002 date separator,
-- Sys026 calendar, Sys032 electronic sign-off, NRV002 caption suffix, ...).
CREATE TABLE IF NOT EXISTS CMSSI (
  SI001 TEXT NOT NULL,        -- company ID
  SI002 TEXT NOT NULL,        -- key
  SI003 TEXT,                 -- value
  SI004 TEXT,                 -- description
  SI005 INTEGER,              -- order in the answer
  PRIMARY KEY (SI001, SI002)
);

-- Users' rights per program.
CREATE TABLE IF NOT EXISTS ADMMR (
  MR001 TEXT NOT NULL,        -- user ID
  MR002 TEXT NOT NULL,        -- program ID, or "*" for every program
  MR003 TEXT,                 -- permission letters Y/N by position (2 design, 6 print, 7 and 8 lookups and amounts)
  PRIMARY KEY (MR001, MR002)
);

-- Data-rights conditions: a where condition a user's queries on a main table are limited to.
CREATE TABLE IF NOT EXISTS ADMMD (
  MD001 TEXT NOT NULL,        -- user ID
  MD002 TEXT NOT NULL,        -- main table code ("MTMTA")
  MD003 TEXT,                 -- condition, in SQL, on that table's columns
  PRIMARY KEY (MD001, MD002)
);

-- Saved condition sets.
CREATE TABLE IF NOT EXISTS ADMMU (
  MU001 TEXT NOT NULL,        -- company ID
  MU002 TEXT NOT NULL,        -- owner user ID
  MU003 TEXT NOT NULL,        -- set code
  MU004 TEXT NOT NULL,        -- program ID
  MU005 TEXT,                 -- name
  MU006 TEXT,                 -- shared: Y/N
  MU007 TEXT,                 -- saved on
  PRIMARY KEY (MU001, MU002, MU003, MU004)
);

-- Rows of a saved condition set, one per control.
CREATE TABLE IF NOT EXISTS ADMMV (
  MV001 TEXT NOT NULL,        -- company ID
  MV002 TEXT NOT NULL,        -- owner user ID
  MV003 TEXT NOT NULL,        -- set code
  MV004 TEXT NOT NULL,        -- program ID
  MV005 INTEGER NOT NULL,     -- row order
  MV006 TEXT,                 -- control name
  MV007 TEXT,                 -- value: the text itself, or JSON when MV010 is "A"
  MV008 TEXT,                 -- kind ("sp_Range", ...)
  MV009 TEXT,                 -- flag
  MV010 TEXT DEFAULT 'T',     -- value encoding: T text, A array (JSON of nested arrays of texts)
  PRIMARY KEY (MV001, MV002, MV003, MV004, MV005)
);

-- Common phrases of a user.
CREATE TABLE IF NOT EXISTS CMSMP (
  MP001 TEXT NOT NULL,        -- user ID
  MP002 INTEGER NOT NULL,     -- order
  MP003 TEXT,                 -- phrase
  PRIMARY KEY (MP001, MP002)
);

-- Sign-off history: one row per step of a voucher's flow.
CREATE TABLE IF NOT EXISTS ADMTS (
  TS001 TEXT NOT NULL,        -- form type (voucher type)
  TS002 TEXT NOT NULL,        -- sheet number (voucher number)
  TS003 TEXT NOT NULL DEFAULT '', -- parameter 3
  TS004 TEXT NOT NULL DEFAULT '', -- parameter 4
  TS005 INTEGER NOT NULL,     -- step, from 1
  TS006 TEXT,                 -- flow number
  TS007 TEXT,                 -- branch number
  TS008 TEXT,                 -- serial number
  TS009 TEXT,                 -- role in the flow
  TS010 TEXT,                 -- time received "YYYY/MM/DD hh:nn:ss"
  TS011 TEXT,                 -- time signed "YYYY/MM/DD hh:nn:ss"
  TS012 TEXT,                 -- status
  TS013 TEXT,                 -- receiver ID
  TS014 TEXT,                 -- receiver name
  TS015 TEXT,                 -- signer ID (ADMSP.SP001)
  TS016 TEXT,                 -- signer name
  TS017 TEXT,                 -- department and position code
  TS018 TEXT,                 -- signer title
  PRIMARY KEY (TS001, TS002, TS003, TS004, TS005)
);

-- Signature pictures of signers, as file images.
CREATE TABLE IF NOT EXISTS ADMSP (
  SP001 TEXT NOT NULL PRIMARY KEY, -- signer (user) ID
  SP002 TEXT,                 -- format: BMP or JPG
  SP003 BLOB                  -- the picture file's bytes
);

-- Message catalogue: Traditional Chinese templates with %s placeholders.
CREATE TABLE IF NOT EXISTS ADMMS (
  MS001 TEXT NOT NULL,        -- type letter (C, D, E, I, Q, R, W)
  MS002 TEXT NOT NULL,        -- six-digit id
  MS003 TEXT,                 -- template
  PRIMARY KEY (MS001, MS002)
);

-- Sign-in secrets of users, read only by the application server's sign-in.
CREATE TABLE IF NOT EXISTS ADMPW (
  PW001 TEXT NOT NULL PRIMARY KEY, -- user ID (ADMMF.MF001)
  PW002 TEXT NOT NULL,        -- salted memory-hard hash, parameters inside
  PW003 TEXT                  -- changed on (YYYYMMDDhhmmss)
);
