// Samples/SamplesRows_p.h — the rows of the sample database that are written out rather than computed.
#pragma once
#include <QtGlobal>

struct SampleClient
{
    const char *name, *title, *givenName, *surname, *address, *city, *state, *zip, *country, *phone;
    int clientType; // 0 retail store, 1 dive school, 2 resort, 3 club
    int creditRating; // 0 excellent, 1 good, 2 fair, 3 cash only
};

struct SampleVendor
{
    const char *company, *address1, *address2, *city, *state, *zip, *country, *title, *givenName, *surname,
        *phone, *fax, *email;
};

struct SamplePart
{
    const char *partNo, *description;
    int category; // 0 regulators, 1 computers and gauges, 2 suits, 3 masks and fins, 4 lights, 5 books
    int vendorId;
    qint64 priceCents;
    int onHand;
};

struct SampleDay
{
    int month, day;
};

struct SampleInvoice
{
    int vendorId, month, day;
    const char *number, *reference;
    qint64 amountCents;
};

struct SampleLetter
{
    const char *subject;
    const char *rtf; // rich text whose merge fields name the standard samples' order pipelines
};

struct SampleDateName
{
    int year, month, day;
    const char *name;
};

inline constexpr int qxaFirstClientNo = 101;
inline constexpr int qxaFirstOrderNo = 1001;

extern const SampleClient qxaSampleClients[12];
extern const SampleVendor qxaSampleVendors[8];
extern const SamplePart qxaSampleParts[18];
extern const SampleDay qxaSampleOrderDays[36];
extern const SampleInvoice qxaSampleInvoices[24];
extern const SampleLetter qxaSampleLetters[3];
extern const SampleDateName qxaSampleDateNames[12];
