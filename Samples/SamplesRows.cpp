// Samples/SamplesRows.cpp — a small dive equipment wholesaler's clients, suppliers, catalogue, letters and
// the days its orders came in, in November and December 2000.
#include "Samples/SamplesRows_p.h"

// Twelve clients, matching qxaSampleClientCount in SamplesDatabase.h. The ten strings follow
// SampleClient's order: name, title, given name, surname, address, city, state, zip, country and
// phone. The state is an empty string where the country has none, as in the third entry, and no
// field is a null pointer. The two closing numbers are clientType and creditRating, each from 0 to
// 3 by the codes in SampleClient. All four types and all four ratings occur at least once, so a
// grouping on either finds every group filled.
const SampleClient qxaSampleClients[12] = {
    {"Kauai Dive Shoppe", "Ms.", "Leilani", "Kahale", "4-976 Sugarloaf Hwy", "Kapaa", "HI", "96746", "U.S.A.",
     "808-555-0147", 0, 0},
    {"Unisco Scuba", "Mr.", "Dennis", "Okamura", "872 Queen Street", "Honolulu", "HI", "96813", "U.S.A.",
     "808-555-0162", 0, 1},
    {"Sight Diver", "Mr.", "Paul", "Fournier", "1 Neptune Lane", "Kato Paphos", "", "8046", "Cyprus",
     "357-6-555-014", 1, 0},
    {"Cayman Divers World Unlimited", "Mrs.", "Ruth", "McLaughlin", "PO Box 541", "Grand Cayman", "",
     "KY1-1102", "British West Indies", "345-555-0119", 2, 1},
    {"Tom Sawyer Diving Centre", "Mr.", "Tom", "Harrington", "632-1 Third Frydenhoj", "Christiansted",
     "St. Croix", "00820", "U.S. Virgin Islands", "340-555-0181", 1, 2},
    {"Blue Jack Aqua Center", "Ms.", "Joanne", "Blue", "23-738 Paddington Lane", "Waipahu", "HI", "96797",
     "U.S.A.", "808-555-0130", 0, 0},
    {"VIP Divers Club", "Mr.", "Marcus", "Bethel", "32 Main Street", "Christiansted", "St. Croix", "00820",
     "U.S. Virgin Islands", "340-555-0106", 3, 1},
    {"Ocean Paradise", "Mrs.", "Malia", "Kealoha", "PO Box 8745", "Kailua-Kona", "HI", "96740", "U.S.A.",
     "808-555-0193", 2, 0},
    {"Fantastique Aquatica", "Mr.", "Jean-Luc", "Moreau", "Z32 999 #12A-77 A.A.", "Bogota", "", "110111",
     "Colombia", "57-1-555-0145", 0, 3},
    {"Marmot Divers Club", "Mr.", "Greg", "Lindqvist", "872 Dallas Road", "Kitchener", "Ontario", "N2G 4W5",
     "Canada", "519-555-0177", 3, 2},
    {"The Depth Charge", "Ms.", "Shauna", "Doyle", "15243 Underwater Fwy.", "Marathon", "FL", "33050",
     "U.S.A.", "305-555-0168", 1, 1},
    {"Davy Jones' Locker", "Mr.", "David", "Jones", "246 South 16th Place", "Vancouver", "B.C.", "V6B 3H1",
     "Canada", "604-555-0158", 0, 2},
};

// Eight suppliers. The vendorId in qxaSampleParts and qxaSampleInvoices counts this array from
// one: id 1 is the first entry, and the freight invoices carry 7, the seventh entry. The second
// address line and the state are empty strings where there is none, and no field is a null
// pointer.
const SampleVendor qxaSampleVendors[8] = {
    {"Aqualung Regulators Ltd.", "1400 Harbor Boulevard", "Suite 210", "Vista", "CA", "92081", "U.S.A.",
     "Mr.", "Samuel", "Ortega", "760-555-0111", "760-555-0112", "orders@aqualung.example.com"},
    {"Deep Blue Instruments", "77 Marine Parade", "", "Southport", "QLD", "4215", "Australia", "Ms.", "Karen",
     "Whitfield", "61-7-555-0123", "61-7-555-0124", "sales@deepblue.example.com"},
    {"Neoprene Works", "5 Rue du Port", "Zone Artisanale", "Marseille", "", "13002", "France", "Mme",
     "Claire", "Dubois", "33-4-555-0135", "33-4-555-0136", "commandes@neoprene.example.com"},
    {"Finmaster Co.", "220 Industrial Way", "", "Fort Lauderdale", "FL", "33304", "U.S.A.", "Mr.", "Victor",
     "Alvarez", "954-555-0147", "954-555-0148", "victor@finmaster.example.com"},
    {"Lumen Underwater Lighting", "9 Harbour Street", "Unit 4", "Plymouth", "Devon", "PL1 2AB",
     "United Kingdom", "Mr.", "Oliver", "Pennington", "44-1752-555-015", "44-1752-555-016",
     "trade@lumen.example.com"},
    {"Coral Press Publishing", "310 Bayview Avenue", "", "Toronto", "Ontario", "M4G 3B2", "Canada", "Ms.",
     "Anita", "Sharma", "416-555-0171", "416-555-0172", "anita@coralpress.example.com"},
    {"Pacific Freight Lines", "1 Pier 27", "", "San Francisco", "CA", "94111", "U.S.A.", "Mr.", "Henry",
     "Lau", "415-555-0183", "415-555-0184", "billing@pacificfreight.example.com"},
    {"Island Office Supply", "45 Kapiolani Blvd", "", "Honolulu", "HI", "96813", "U.S.A.", "Mrs.", "Grace",
     "Nakamura", "808-555-0195", "808-555-0196", "grace@islandoffice.example.com"},
};

// Eighteen catalogue items. priceCents is the price in cents, so 32950 is 329.50, which keeps
// money in whole numbers. In every row vendorId is category plus one, so each of the six
// categories has exactly one supplier, the first six vendors. The seventh and eighth vendors
// supply no parts and appear only in qxaSampleInvoices. onHand is the stock count and runs from 4
// up to 70.
const SamplePart qxaSampleParts[18] = {
    {"REG-100", "Balanced piston regulator", 0, 1, 32950, 14},
    {"REG-150", "Cold-water diaphragm regulator", 0, 1, 44900, 6},
    {"OCT-20", "Octopus second stage", 0, 1, 11995, 22},
    {"CMP-300", "Wrist dive computer", 1, 2, 54500, 9},
    {"GAU-12", "Pressure and depth console", 1, 2, 18950, 17},
    {"CMP-310", "Air-integrated dive computer", 1, 2, 89900, 4},
    {"SUI-3M", "3 mm shorty wetsuit", 2, 3, 12900, 30},
    {"SUI-7M", "7 mm full wetsuit", 2, 3, 27500, 12},
    {"HOO-5M", "5 mm hood", 2, 3, 3450, 40},
    {"MSK-01", "Low-volume mask", 3, 4, 5995, 55},
    {"FIN-40", "Split fins, open heel", 3, 4, 15900, 25},
    {"FIN-22", "Full-foot fins", 3, 4, 7450, 38},
    {"SNK-05", "Dry snorkel", 3, 4, 2995, 60},
    {"LGT-80", "Primary dive light, 80 W", 4, 5, 21900, 11},
    {"LGT-10", "Backup light", 4, 5, 4995, 48},
    {"STR-02", "Strobe for underwater cameras", 4, 5, 36500, 5},
    {"BK-REEF", "Reef fishes of the Pacific (book)", 5, 6, 3495, 70},
    {"BK-WREC", "Wreck diving handbook (book)", 5, 6, 2750, 65},
};

// One entry per order, in order number order; several orders may arrive on one day.
const SampleDay qxaSampleOrderDays[36] = {
    {11, 1},  {11, 2},  {11, 2},  {11, 3},  {11, 3},  {11, 3},  {11, 4},  {11, 6},  {11, 6},
    {11, 7},  {11, 8},  {11, 10}, {11, 13}, {11, 14}, {11, 15}, {11, 17}, {11, 20}, {11, 21},
    {11, 22}, {11, 24}, {11, 27}, {11, 29}, {12, 1},  {12, 4},  {12, 5},  {12, 7},  {12, 8},
    {12, 11}, {12, 12}, {12, 14}, {12, 15}, {12, 18}, {12, 19}, {12, 20}, {12, 22}, {12, 27},
};

// Twenty-four supplier invoices, in ascending order of month and day, with no two on one day and
// no year stored. amountCents is in cents like priceCents, and several amounts are whole multiples
// of a catalogue price. For example, the second amount, 327000, is 6 × 54500, the price of the
// wrist computer its reference counts six of, and 359600 is 4 × 89900. Every vendorId from 1 to 8
// has invoices in both months, including the two vendors that supply no parts.
const SampleInvoice qxaSampleInvoices[24] = {
    {1, 11, 1, "AQ-20417", "Regulators for autumn stock", 289500},
    {2, 11, 2, "DB-1187", "Wrist computers, 6 units", 327000},
    {7, 11, 3, "PFL-88120", "Freight, October shipments", 41275},
    {3, 11, 6, "NW-00931", "Wetsuits, winter range", 198350},
    {4, 11, 8, "FM-5521", "Split fins and full-foot fins", 141600},
    {8, 11, 9, "IOS-3302", "Order forms and toner", 12749},
    {5, 11, 13, "LUW-7710", "Primary and backup lights", 166500},
    {6, 11, 15, "CPP-442", "Reef fish books, reprint", 52425},
    {1, 11, 20, "AQ-20488", "Octopus second stages", 95960},
    {2, 11, 22, "DB-1203", "Consoles and gauges", 113700},
    {7, 11, 27, "PFL-88391", "Freight, November shipments", 38850},
    {3, 11, 29, "NW-00977", "Hoods and shorties", 68400},
    {4, 12, 1, "FM-5580", "Masks and snorkels", 89910},
    {5, 12, 4, "LUW-7762", "Camera strobes", 146000},
    {8, 12, 5, "IOS-3341", "Calendars and envelopes", 9830},
    {1, 12, 6, "AQ-20533", "Cold-water regulators", 224500},
    {6, 12, 8, "CPP-451", "Wreck diving handbooks", 41250},
    {2, 12, 11, "DB-1219", "Air-integrated computers", 359600},
    {7, 12, 13, "PFL-88604", "Freight, early December", 27990},
    {3, 12, 15, "NW-01002", "Full wetsuits", 165000},
    {4, 12, 18, "FM-5612", "Fins for the spring catalogue", 111750},
    {5, 12, 19, "LUW-7801", "Backup lights", 59940},
    {8, 12, 21, "IOS-3375", "Year-end stationery", 15620},
    {7, 12, 28, "PFL-88790", "Freight, Christmas rush", 46310},
};

// The letters name the order and its client through merge fields, so each prints for the order it is
// sent with; an escaped brace keeps a reference from being read as an RTF group.
const SampleLetter qxaSampleLetters[3] = {
    {"Thank you for your order",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
     "{\\colortbl ;\\red0\\green77\\blue187;}\\f0\\fs22\\pard\\sa200 Dear {\\b "
     "\\{OrderClient.ContactTitle\\} "
     "\\{OrderClient.ContactSurname\\}},\\par \\pard\\qj\\sa200 Thank you for your order "
     "{\\b\\cf1 \\{Orders.OrderNo\\}} of \\{Orders.Date:mmmm d, yyyy\\}. We have packed it with care and "
     "it leaves our warehouse within two working days. The total of {\\b \\{Orders.Total:$#,0.00\\}} is "
     "payable on the terms agreed with {\\i \\{OrderClient.Name\\}}.\\par \\pard\\sa0 With kind "
     "regards,\\line "
     "The Vandrel Dive Supply order desk\\par }"},
    {"Welcome to our client list",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
     "{\\colortbl ;\\red0\\green128\\blue0;}\\f0\\fs22\\pard\\sa200 Dear \\{OrderClient.ContactGivenName\\},"
     "\\par \\pard\\qj\\sa200 Welcome! Your first order, number {\\b \\{Orders.OrderNo\\}}, is on its way "
     "to {\\b \\{OrderClient.City\\}}. As a new client of ours, {\\cf1\\b \\{OrderClient.Name\\}} receives "
     "our {\\ul 2001 catalogue} with the parcel.\\par \\pard\\sa0 Yours sincerely,\\line "
     "The Vandrel Dive Supply team\\par }"},
    {"Your order has shipped",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
     "{\\colortbl ;\\red192\\green0\\blue0;}\\f0\\fs22\\pard\\sa200 Hello "
     "\\{OrderClient.ContactGivenName\\} \\{OrderClient.ContactSurname\\},\\par \\pard\\qj\\sa200 Order "
     "{\\b \\{Orders.OrderNo\\}} has left our warehouse today. The amount due is "
     "{\\b\\cf1 \\{Orders.Total:$#,0.00\\}} ({\\i \\{Orders.Total:&CWords N,FU,'',''\\}}).\\par "
     "\\pard\\sa0 Thank you for diving with us,\\line The Vandrel Dive Supply shipping desk\\par }"},
};

// Names for calendar days, at most one per day and in ascending order, five in the first month and
// seven in the second. Unlike the order days and the invoices, each entry carries its year as well
// as its month and day. Some names are the firm's own working days rather than holidays. Such a
// day may also have orders in qxaSampleOrderDays, as the fifth entry does.
const SampleDateName qxaSampleDateNames[12] = {
    {2000, 11, 1, "All Saints' Day"},  {2000, 11, 7, "Election Day"}, {2000, 11, 11, "Veterans Day"},
    {2000, 11, 23, "Thanksgiving"},    {2000, 11, 24, "Stocktaking"}, {2000, 12, 7, "Inventory count"},
    {2000, 12, 21, "Winter solstice"}, {2000, 12, 22, "Hanukkah"},    {2000, 12, 24, "Christmas Eve"},
    {2000, 12, 25, "Christmas Day"},   {2000, 12, 26, "Boxing Day"},  {2000, 12, 31, "New Year's Eve"},
};
