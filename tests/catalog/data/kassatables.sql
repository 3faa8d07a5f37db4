@@ Products sqlite create
create table if not exists Products(
  Cod integer primary key,
  ExtCod text,
  ExchangeCod text,
  ShortName text,
  FullName text,
  AlcCode text,
  ProductVCode text,
  Capacity text,
  AlcVolume text,
  MinPrice real,
  Price real,
  NoAM BOOL,
  NotAlc BOOL,
  Department integer,
  Tara real,
  OpenBottleQuantity real,
  Hot BOOL,
  ZeroPrice BOOL,
  DontCheckRests BOOL,
  FreeName BOOL,
  GroupCod integer,
  itsGroup BOOL,
  Nalog integer,
  LastEditDate TIMESTAMP,
  FreePrice BOOL,
  RestrictDiscount BOOL,
  ObjectId text,
  Deleted BOOL,
  ItemType integer,
  MaxDiscountProc real,
  MarginProc real,
  Article text,
  Imported BOOL,
  ImportedOptionsCod integer,
  MarkedType integer,
  CustomsDeclaration text,
  CountryOfOrigin text,
  ShipperCod integer,
  AgentTypeCod integer,
  SNO integer,
  Producer text,
  DontUseScale BOOL,
  WeightCod integer,
  UnitCod integer,
  Composition text,
  ExpirationDays integer,
  Weight BOOL
);
@@ Products sqlite upgrade
alter table Products add column ExpirationDays integer
@@ Products sqlite upgrade
alter table Products add column Composition text
@@ Products sqlite upgrade
alter table Products add column ImportedOptionsCod integer
@@ Products sqlite upgrade
alter table Products add column UnitCod integer
@@ Products sqlite upgrade
alter table Products add column WeightCod integer
@@ Products sqlite upgrade
alter table Products add column DontUseScale BOOL
@@ Products sqlite upgrade
alter table Products add column Producer text
@@ Products sqlite upgrade
alter table Products add column SNO integer
@@ Products sqlite upgrade
alter table Products add column ShipperCod integer
@@ Products sqlite upgrade
alter table Products add column AgentTypeCod integer
@@ Products sqlite upgrade
alter table Products add column CustomsDeclaration text
@@ Products sqlite upgrade
alter table Products add column CountryOfOrigin text
@@ Products sqlite upgrade
alter table Products add column MarkedType integer
@@ Products sqlite upgrade
alter table Products add column Imported BOOL
@@ Products sqlite upgrade
alter table Products add column Article text
@@ Products sqlite upgrade
alter table Products add column MaxDiscountProc real
@@ Products sqlite upgrade
alter table Products add column MarginProc real
@@ Products sqlite upgrade
alter table Products add column ItemType integer
@@ Products sqlite upgrade
alter table Products add column AlcCode text
@@ Products sqlite upgrade
alter table Products add column MinPrice real
@@ Products sqlite upgrade
alter table Products add column DontCheckRests BOOL
@@ Products sqlite upgrade
alter table Products add column GroupCod integer
@@ Products sqlite upgrade
alter table Products add column itsGroup BOOL
@@ Products sqlite upgrade
alter table Products add column ZeroPrice BOOL
@@ Products sqlite upgrade
alter table Products add column FreeName BOOL
@@ Products sqlite upgrade
alter table Products add column ExchangeCod text
@@ Products sqlite upgrade
alter table Products add column ObjectId text
@@ Products sqlite upgrade
alter table Products add column Deleted BOOL
@@ Products sqlite upgrade
alter table Products add column RestrictDiscount BOOL
@@ Products sqlite upgrade
alter table Products add column OpenBottleQuantity real
@@ Products sqlite upgrade
alter table Products add column FreePrice BOOL
@@ Products sqlite upgrade
alter table Products add column ExtCod text
@@ Products sqlite upgrade
alter table Products add column Nalog integer
@@ Products sqlite upgrade
alter table Products add column Weight BOOL
@@ Products sqlite upgrade
alter table Products add column Department integer
@@ Products sqlite upgrade
alter table Products add column Tara real
@@ Products sqlite upgrade
alter table Products add column Hot BOOL
@@ Products sqlite upgrade
alter table Products add column LastEditDate TIMESTAMP
@@ Products sqlite indexes
create index if not exists indProductsArticle on Products(Article);
create index if not exists indProductsExchangeCod on Products(ExchangeCod);
create index if not exists indProductsShortName on Products(ShortName);
create index if not exists indProductsExtCod on Products(ExtCod);
create index if not exists indProductsDepartment on Products(Department);
create index if not exists indProductsHot on Products(Hot);
create index if not exists indProductsPrice on Products(Price);
create index if not exists indProductsObjectId on Products(ObjectId);
create index if not exists indProductsGroupCod on Products(GroupCod);
create index if not exists indProductsMarkedType on Products(MarkedType);
create index if not exists indProductsDeleted on Products(Deleted);
create index if not exists indProductsWeightCod on Products(WeightCod);
@@ ProductsPrices sqlite create
create table if not exists ProductsPrices(
  PriceCod integer,
  Price real,
  ProductCod integer
);
@@ ProductsPrices sqlite indexes
create index if not exists indProductsPricesProductCod on ProductsPrices(ProductCod);
create index if not exists indProductsPricesPriceCod on ProductsPrices(PriceCod);
@@ ProductsAlcCodes sqlite create
create table if not exists ProductsAlcCodes(
  AlcCode text,
  ProductCod integer
);
@@ ProductsAlcCodes sqlite indexes
create index if not exists indProductsAlcCodesAlcCode on ProductsAlcCodes(AlcCode);
create index if not exists indProductsAlcCodesProductCod on ProductsAlcCodes(ProductCod);
@@ Barcodes sqlite create
create table if not exists Barcodes(
  Cod text,
  ProductCod integer
);
@@ Barcodes sqlite indexes
create index if not exists indBarcodesCod on Barcodes(Cod);
create index if not exists indBarcodesProductCod on Barcodes(ProductCod);
@@ CheckRows sqlite create
create table if not exists CheckRows(
  Cod integer primary key,
  RowNum integer,
  ProductName text,
  ProductType integer,
  Department integer,
  Nalog integer,
  Barcode text,
  AM text,
  AlcCode text,
  Price real,
  Quantity real,
  ExtCod text,
  ExchangeCod text,
  ProductCod integer,
  DiscountProc real,
  DiscountSumma real,
  PayId integer,
  PayInfo text,
  Provider integer,
  ProviderName text,
  PayAcc text,
  PaySum real,
  PayKomis real,
  PaymentMode integer,
  DiscountType integer,
  Deleted BOOL,
  CheckCod integer
);
@@ CheckRows sqlite upgrade
alter table CheckRows add column ProductType integer
@@ CheckRows sqlite upgrade
alter table CheckRows add column DiscountType integer
@@ CheckRows sqlite upgrade
alter table CheckRows add column Deleted BOOL
@@ CheckRows sqlite upgrade
alter table CheckRows add column PaymentMode integer
@@ CheckRows sqlite upgrade
alter table CheckRows add column Nalog integer
@@ CheckRows sqlite upgrade
alter table CheckRows add column Department integer
@@ CheckRows sqlite upgrade
alter table CheckRows add column PayId integer
@@ CheckRows sqlite upgrade
alter table CheckRows add column PayInfo text
@@ CheckRows sqlite upgrade
alter table CheckRows add column Provider integer
@@ CheckRows sqlite upgrade
alter table CheckRows add column ProviderName text
@@ CheckRows sqlite upgrade
alter table CheckRows add column PayAcc text
@@ CheckRows sqlite upgrade
alter table CheckRows add column PaySum real
@@ CheckRows sqlite upgrade
alter table CheckRows add column PayKomis real
@@ CheckRows sqlite upgrade
alter table CheckRows add column ProductName text
@@ CheckRows sqlite upgrade
alter table CheckRows add column AlcCode text
@@ CheckRows sqlite upgrade
alter table CheckRows add column ExchangeCod text
@@ CheckRows sqlite upgrade
alter table CheckRows add column DiscountProc real
@@ CheckRows sqlite upgrade
alter table CheckRows add column DiscountSumma real
@@ CheckRows sqlite upgrade
alter table CheckRows add column ExtCod text
@@ CheckRows sqlite indexes
create index if not exists indCheckRowsProductType on CheckRows(ProductType);
create index if not exists indCheckRowsAlcCode on CheckRows(AlcCode);
create index if not exists indCheckRowsExchangeCod on CheckRows(ExchangeCod);
create index if not exists indCheckRowsCheckCod on CheckRows(CheckCod);
create index if not exists indCheckRowsOrderNum on CheckRows(RowNum);
create index if not exists indCheckRowsBarcode on CheckRows(Barcode);
create index if not exists indCheckRowsProductCod on CheckRows(ProductCod);
@@ CheckPayTypes sqlite create
create table if not exists CheckPayTypes(
  CheckCod integer,
  PayMethod integer,
  Summa real,
  Change real,
  RRN text,
  AuthCode text,
  SlipCheque text,
  Paid BOOL
);
@@ CheckPayTypes sqlite upgrade
alter table CheckPayTypes add column SlipCheque text
@@ CheckPayTypes sqlite upgrade
alter table CheckPayTypes add column Change real
@@ CheckPayTypes sqlite indexes
create index if not exists indCheckPayTypesCheckCod on CheckPayTypes(CheckCod);
create index if not exists indCheckPayTypesPayMethod on CheckPayTypes(PayMethod);
@@ CheckData sqlite create
create table if not exists CheckData(
  Cod integer primary key,
  FSRARID text,
  Smena integer,
  DocDate TIMESTAMP,
  DocNumber integer,
  FDNumber text,
  CheckTypeCod integer,
  StatusCod integer,
  RowsCount integer,
  Summa real,
  PayMethod integer,
  FRSerialNumber text,
  FNSerialNumber text,
  FRNumber integer,
  XML text,
  Response text,
  RRN text,
  AuthCode text,
  Kassir text,
  ClientContact text,
  CardNumber text,
  QRPrinted BOOL,
  FRPrinted BOOL,
  Paid BOOL,
  DiscountProc real,
  DiscountSumma real,
  SNO integer,
  OrderNumber integer,
  ParentCheckCod integer,
  PaymentMode integer,
  ContragentCod integer,
  ContragentINN TEXT,
  ContragentName TEXT,
  Sended BOOL,
  SendedCRPT BOOL,
  FromLayOff BOOL,
  QRCode TEXT,
  DiscountType integer,
  TaskID text,
  KassaNumber integer,
  ID TEXT,
  PrintIntent BOOL,
  Effects integer,
  EGAISState integer
);
@@ CheckData sqlite upgrade
alter table CheckData add column EGAISState integer
@@ CheckData sqlite upgrade
alter table CheckData add column PrintIntent BOOL
@@ CheckData sqlite upgrade
alter table CheckData add column Effects integer
@@ CheckData sqlite upgrade
alter table CheckData add column SendedCRPT BOOL
@@ CheckData sqlite upgrade
alter table CheckData add column TaskID text
@@ CheckData sqlite upgrade
alter table CheckData add column FromLayOff BOOL
@@ CheckData sqlite upgrade
alter table CheckData add column DiscountType integer
@@ CheckData sqlite upgrade
alter table CheckData add column QRCode TEXT
@@ CheckData sqlite upgrade
alter table CheckData add column ID TEXT
@@ CheckData sqlite upgrade
alter table CheckData add column ContragentCod integer
@@ CheckData sqlite upgrade
alter table CheckData add column ContragentINN TEXT
@@ CheckData sqlite upgrade
alter table CheckData add column ContragentName TEXT
@@ CheckData sqlite upgrade
alter table CheckData add column PaymentMode integer
@@ CheckData sqlite upgrade
alter table CheckData add column ParentCheckCod integer
@@ CheckData sqlite upgrade
alter table CheckData add column OrderNumber integer
@@ CheckData sqlite upgrade
alter table CheckData add column Paid BOOL
@@ CheckData sqlite upgrade
alter table CheckData add column CardNumber text
@@ CheckData sqlite upgrade
alter table CheckData add column FRSerialNumber text
@@ CheckData sqlite upgrade
alter table CheckData add column ClientContact text
@@ CheckData sqlite upgrade
alter table CheckData add column FRNumber integer
@@ CheckData sqlite upgrade
alter table CheckData add column KassaNumber integer
@@ CheckData sqlite upgrade
alter table CheckData add column DiscountProc real
@@ CheckData sqlite upgrade
alter table CheckData add column DiscountSumma real
@@ CheckData sqlite upgrade
alter table CheckData add column Kassir text
@@ CheckData sqlite upgrade
alter table CheckData add column AuthCode text
@@ CheckData sqlite upgrade
alter table CheckData add column RRN text
@@ CheckData sqlite upgrade
alter table CheckData add column SNO integer
@@ CheckData sqlite upgrade
alter table CheckData add column FNSerialNumber text
@@ CheckData sqlite upgrade
alter table CheckData add column FDNumber text
@@ CheckData sqlite indexes
create index if not exists indCheckDataPrintIntent on CheckData(PrintIntent);
create index if not exists indCheckDataSmena on CheckData(Smena);
create index if not exists indCheckDataDocDate on CheckData(DocDate);
create index if not exists indCheckDataDocNumber on CheckData(DocNumber);
create index if not exists indCheckDataFRSerialNumber on CheckData(FRSerialNumber);
create index if not exists indCheckDataFNSerialNumber on CheckData(FNSerialNumber);
create index if not exists indCheckDataFRNumber on CheckData(FRNumber);
@@ Smena sqlite create
create table if not exists Smena(
  Cod integer primary key,
  FSRARID text,
  DocDate TIMESTAMP,
  DocNumber integer,
  CheckCount integer,
  Summa real,
  FRSerialNumber TEXT,
  FNSerialNumber TEXT,
  SendedEGAIS BOOL,
  SendedOffice BOOL
);
@@ Smena sqlite upgrade
alter table Smena add column FRSerialNumber TEXT
@@ Smena sqlite upgrade
alter table Smena add column FNSerialNumber TEXT
@@ Smena sqlite upgrade
alter table Smena add column SendedEGAIS BOOL
@@ Smena sqlite upgrade
alter table Smena add column SendedOffice BOOL
@@ Smena sqlite indexes
create index if not exists indSmenaDocNumber on Smena(DocNumber);
create index if not exists indSmenaSendedOffice on Smena(SendedOffice);
create index if not exists indSmenaSendedEGAIS on Smena(SendedEGAIS);
create index if not exists indSmenaFRSerialNumber on Smena(FRSerialNumber);
create index if not exists indSmenaFNSerialNumber on Smena(FNSerialNumber);
@@ Users sqlite create
create table if not exists Users(
  Cod integer primary key,
  Name text,
  NameForFR text,
  ExchangeCod text,
  Pass text,
  CardNumber text,
  Admin BOOL,
  Options TEXT
);
@@ Users sqlite upgrade
alter table Users add column NameForFR text
@@ Users sqlite upgrade
alter table Users add column ExchangeCod text
@@ Users sqlite upgrade
alter table Users add column CardNumber text
@@ Users sqlite indexes
create index if not exists indUsersName on Users(Name);
create index if not exists indUsersAdmin on Users(Admin);
create index if not exists indUsersExchangeCod on Users(ExchangeCod);
create index if not exists indUsersCardNumber on Users(CardNumber);
@@ KassaRests sqlite create
create table if not exists KassaRests(
  ProductCod integer,
  RestsDate TIMESTAMP,
  Quantity real
);
@@ KassaRests sqlite indexes
create index if not exists indKassaRestsProductCod on KassaRests(ProductCod);
@@ KassaInvent sqlite create
create table if not exists KassaInvent(
  Cod integer primary key,
  DocDate TIMESTAMP,
  AcceptDate TIMESTAMP,
  Accepted BOOL,
  Notes text
);
@@ KassaInvent sqlite indexes
create index if not exists indKassaInventDocDate on KassaInvent(DocDate);
@@ KassaInventRows sqlite create
create table if not exists KassaInventRows(
  Cod integer primary key,
  InventCod integer,
  ProductCod integer,
  Count REAL,
  RealCount REAL,
  Checked BOOL
);
@@ KassaInventRows sqlite indexes
create index if not exists indKassaInventRowsInventCod on KassaInventRows(InventCod);
create index if not exists indKassaInventRowsProductCod on KassaInventRows(ProductCod);
@@ KassaInventMarks sqlite create
create table if not exists KassaInventMarks(
  Cod integer primary key,
  InventCod integer,
  Mark text
);
@@ KassaInventMarks sqlite indexes
create index if not exists indKassaInventMarksInventCod on KassaInventMarks(InventCod);
create index if not exists indKassaInventMarksMark on KassaInventMarks(Mark);
@@ CardTypes sqlite create
create table if not exists CardTypes(
  Cod integer primary key,
  Name text,
  ExchangeCod TEXT,
  DiscountType integer,
  PriceNumber integer,
  DiscountProc REAL,
  Notes text
);
@@ CardTypes sqlite upgrade
alter table CardTypes add column ExchangeCod TEXT
@@ CardTypes sqlite upgrade
alter table CardTypes add column DiscountType integer
@@ CardTypes sqlite upgrade
alter table CardTypes add column PriceNumber integer
@@ CardTypes sqlite indexes
create index if not exists indCardTypesName on CardTypes(Name);
create index if not exists indCardTypesExchangeCod on CardTypes(ExchangeCod);
@@ Cards sqlite create
create table if not exists Cards(
  Cod integer primary key,
  Owner text,
  Number text,
  NumberTo text,
  ExchangeCod text,
  Active BOOL,
  CardTypeCod integer,
  Phone text,
  email text,
  Notes text
);
@@ Cards sqlite upgrade
alter table Cards add column Phone text
@@ Cards sqlite upgrade
alter table Cards add column email text
@@ Cards sqlite upgrade
alter table Cards add column ExchangeCod text
@@ Cards sqlite indexes
create index if not exists indCardsNumber on Cards(Number);
create index if not exists indCardsExchangeCod on Cards(ExchangeCod);
@@ AlcoMRC sqlite create
create table if not exists AlcoMRC(
  Cod integer primary key,
  AlcCode text,
  ProductVCode text,
  Capacity float,
  AlcVolume float,
  ObjectId text,
  StartDate TIMESTAMP,
  Price real
);
@@ AlcoMRC sqlite upgrade
alter table AlcoMRC add column StartDate TIMESTAMP
@@ AlcoMRC sqlite upgrade
alter table AlcoMRC add column AlcVolume float
@@ AlcoMRC sqlite indexes
create index if not exists indAlcoMRCAlcCode on AlcoMRC(AlcCode);
create index if not exists indAlcoMRCProductVCode on AlcoMRC(ProductVCode);
create index if not exists indAlcoMRCAlcVolume on AlcoMRC(AlcVolume);
create index if not exists indAlcoMRCObjectId on AlcoMRC(ObjectId);
@@ RestDocs sqlite create
create table if not exists RestDocs(
  Cod integer primary key,
  DocDate TIMESTAMP,
  AcceptDate TIMESTAMP,
  Accepted BOOL,
  DocType integer,
  TTNNumber TEXT,
  TTNDate TIMESTAMP,
  Shipper text,
  ShipperCod integer,
  SendedOffice BOOL,
  ObjectID TEXT,
  Notes text
);
@@ RestDocs sqlite upgrade
alter table RestDocs add column ObjectID TEXT
@@ RestDocs sqlite upgrade
alter table RestDocs add column SendedOffice BOOL
@@ RestDocs sqlite upgrade
alter table RestDocs add column ShipperCod integer
@@ RestDocs sqlite indexes
create index if not exists indRestDocsDocDate on RestDocs(DocDate);
create index if not exists indRestDocsDocType on RestDocs(DocType);
create index if not exists indRestDocsTTNDate on RestDocs(TTNDate);
@@ RestDocRows sqlite create
create table if not exists RestDocRows(
  Cod integer primary key,
  RestDocCod integer,
  ProductCod integer,
  Quantity REAL,
  Price REAL,
  PriceRetail REAL,
  Checked BOOL
);
@@ RestDocRows sqlite upgrade
alter table RestDocRows add column PriceRetail REAL
@@ RestDocRows sqlite indexes
create index if not exists indRestDocRowsRestDocCod on RestDocRows(RestDocCod);
create index if not exists indRestDocRowsProductCod on RestDocRows(ProductCod);
@@ RestsChanges sqlite create
create table if not exists RestsChanges(
  AcceptDate TIMESTAMP,
  ProductCod integer,
  DocCod integer,
  DocType integer,
  Quantity REAL
);
@@ RestsChanges sqlite indexes
create index if not exists indRestsChangesAcceptDate on RestsChanges(AcceptDate);
create index if not exists indRestsChangesProductCod on RestsChanges(ProductCod);
create index if not exists indRestsChangesDocCod on RestsChanges(DocCod);
create index if not exists indRestsChangesDocType on RestsChanges(DocType);
@@ CloudMessages sqlite create
create table if not exists CloudMessages(
  MessageDate TIMESTAMP,
  objectId text,
  Readed BOOL,
  MessageText text
);
@@ CloudMessages sqlite indexes
create index if not exists indCloudMessagesobjectId on CloudMessages(objectId);
create index if not exists indCloudMessagesMessageDate on CloudMessages(MessageDate);
create index if not exists indCloudMessagesReaded on CloudMessages(Readed);
@@ CloudActions sqlite create
create table if not exists CloudActions(
  FromDate TIMESTAMP,
  ToDate TIMESTAMP,
  objectId text,
  AlcCode text,
  MinPrice REAL,
  Price REAL,
  MaxPrice REAL
);
@@ CloudActions sqlite indexes
create index if not exists indCloudActionsobjectId on CloudActions(objectId);
create index if not exists indCloudActionsFromDate on CloudActions(FromDate);
create index if not exists indCloudActionsToDate on CloudActions(ToDate);
create index if not exists indCloudActionsAlcCode on CloudActions(AlcCode);
@@ SaleRestrictDates sqlite create
create table if not exists SaleRestrictDates(
  Cod integer primary key,
  FromDate TIMESTAMP,
  ToDate TIMESTAMP,
  objectId text,
  Message text,
  AlcCode text,
  Alc BOOL,
  Beer BOOL,
  Product BOOL
);
@@ SaleRestrictDates sqlite upgrade
alter table SaleRestrictDates add column AlcCode text
@@ SaleRestrictDates sqlite indexes
create index if not exists indSaleRestrictDatesobjectId on SaleRestrictDates(objectId);
create index if not exists indSaleRestrictDatesFromDate on SaleRestrictDates(FromDate);
create index if not exists indSaleRestrictDatesToDate on SaleRestrictDates(ToDate);
@@ Contragents sqlite create
create table if not exists Contragents(
  Cod integer primary key,
  ClientRegId text,
  FullName text,
  ShortName text,
  INN text,
  KPP text,
  Adres text,
  Phone text,
  email text,
  DealName text,
  DealNumber text
);
@@ Contragents sqlite upgrade
alter table Contragents add column Phone text
@@ Contragents sqlite upgrade
alter table Contragents add column email text
@@ Contragents sqlite upgrade
alter table Contragents add column DealName text
@@ Contragents sqlite upgrade
alter table Contragents add column DealNumber text
@@ Contragents sqlite indexes
create index if not exists indContragentsClientRegId on Contragents(ClientRegId);
create index if not exists indContragentsFullName on Contragents(FullName);
create index if not exists indContragentsINN on Contragents(INN);
@@ Certificates sqlite create
create table if not exists Certificates(
  Cod integer primary key,
  Barcode text,
  Status integer,
  TypeCod integer,
  Price REAL,
  Name text
);
@@ Certificates sqlite indexes
create index if not exists indCertificatesBarcode on Certificates(Barcode);
create index if not exists indCertificatesStatus on Certificates(Status);
@@ ProductPLUListTypes sqlite create
create table if not exists ProductPLUListTypes(
  Cod integer primary key,
  Name text,
  OrderNum integer,
  ShowInKassa BOOL
);
@@ ProductPLUListTypes sqlite indexes
create index if not exists indProductPLUListTypesOrderNum on ProductPLUListTypes(OrderNum);
create index if not exists indProductPLUListTypesShowInKassa on ProductPLUListTypes(ShowInKassa);
@@ ProductPLULists sqlite create
create table if not exists ProductPLULists(
  Cod integer primary key,
  ProductPLUListTypeCod integer,
  PLU integer,
  ProductCod integer
);
@@ ProductPLULists sqlite indexes
create index if not exists indProductPLUListsProductPLUListTypeCod on ProductPLULists(ProductPLUListTypeCod);
create index if not exists indProductPLUListsPLU on ProductPLULists(PLU);
create index if not exists indProductPLUListsProductCod on ProductPLULists(ProductCod);
@@ Products postgresql create
create table if not exists Products(
  Cod SERIAL primary key,
  ExtCod text,
  ExchangeCod text,
  ShortName text,
  FullName text,
  AlcCode text,
  ProductVCode text,
  Capacity text,
  AlcVolume text,
  MinPrice double precision,
  Price double precision,
  NoAM BOOL,
  NotAlc BOOL,
  Department integer,
  Tara double precision,
  OpenBottleQuantity double precision,
  Hot BOOL,
  ZeroPrice BOOL,
  DontCheckRests BOOL,
  FreeName BOOL,
  GroupCod integer,
  itsGroup BOOL,
  Nalog integer,
  LastEditDate TIMESTAMP,
  FreePrice BOOL,
  RestrictDiscount BOOL,
  ObjectId text,
  Deleted BOOL,
  ItemType integer,
  MaxDiscountProc double precision,
  MarginProc double precision,
  Article text,
  Imported BOOL,
  ImportedOptionsCod integer,
  MarkedType integer,
  CustomsDeclaration text,
  CountryOfOrigin text,
  ShipperCod integer,
  AgentTypeCod integer,
  SNO integer,
  Producer text,
  DontUseScale BOOL,
  WeightCod integer,
  UnitCod integer,
  Composition text,
  ExpirationDays integer,
  Weight BOOL
);
@@ Products postgresql upgrade
alter table Products add column if not exists ExpirationDays integer
@@ Products postgresql upgrade
alter table Products add column if not exists Composition text
@@ Products postgresql upgrade
alter table Products add column if not exists ImportedOptionsCod integer
@@ Products postgresql upgrade
alter table Products add column if not exists UnitCod integer
@@ Products postgresql upgrade
alter table Products add column if not exists WeightCod integer
@@ Products postgresql upgrade
alter table Products add column if not exists DontUseScale BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists Producer text
@@ Products postgresql upgrade
alter table Products add column if not exists SNO integer
@@ Products postgresql upgrade
alter table Products add column if not exists ShipperCod integer
@@ Products postgresql upgrade
alter table Products add column if not exists AgentTypeCod integer
@@ Products postgresql upgrade
alter table Products add column if not exists CustomsDeclaration text
@@ Products postgresql upgrade
alter table Products add column if not exists CountryOfOrigin text
@@ Products postgresql upgrade
alter table Products add column if not exists MarkedType integer
@@ Products postgresql upgrade
alter table Products add column if not exists Imported BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists Article text
@@ Products postgresql upgrade
alter table Products add column if not exists MaxDiscountProc double precision
@@ Products postgresql upgrade
alter table Products add column if not exists MarginProc double precision
@@ Products postgresql upgrade
alter table Products add column if not exists ItemType integer
@@ Products postgresql upgrade
alter table Products add column if not exists AlcCode text
@@ Products postgresql upgrade
alter table Products add column if not exists MinPrice double precision
@@ Products postgresql upgrade
alter table Products add column if not exists DontCheckRests BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists GroupCod integer
@@ Products postgresql upgrade
alter table Products add column if not exists itsGroup BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists ZeroPrice BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists FreeName BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists ExchangeCod text
@@ Products postgresql upgrade
alter table Products add column if not exists ObjectId text
@@ Products postgresql upgrade
alter table Products add column if not exists Deleted BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists RestrictDiscount BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists OpenBottleQuantity double precision
@@ Products postgresql upgrade
alter table Products add column if not exists FreePrice BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists ExtCod text
@@ Products postgresql upgrade
alter table Products add column if not exists Nalog integer
@@ Products postgresql upgrade
alter table Products add column if not exists Weight BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists Department integer
@@ Products postgresql upgrade
alter table Products add column if not exists Tara double precision
@@ Products postgresql upgrade
alter table Products add column if not exists Hot BOOL
@@ Products postgresql upgrade
alter table Products add column if not exists LastEditDate TIMESTAMP
@@ Products postgresql indexes
create index if not exists indProductsArticle on Products(Article);
create index if not exists indProductsExchangeCod on Products(ExchangeCod);
create index if not exists indProductsShortName on Products(ShortName);
create index if not exists indProductsExtCod on Products(ExtCod);
create index if not exists indProductsDepartment on Products(Department);
create index if not exists indProductsHot on Products(Hot);
create index if not exists indProductsPrice on Products(Price);
create index if not exists indProductsObjectId on Products(ObjectId);
create index if not exists indProductsGroupCod on Products(GroupCod);
create index if not exists indProductsMarkedType on Products(MarkedType);
create index if not exists indProductsDeleted on Products(Deleted);
create index if not exists indProductsWeightCod on Products(WeightCod);
@@ ProductsPrices postgresql create
create table if not exists ProductsPrices(
  PriceCod integer,
  Price double precision,
  ProductCod integer
);
@@ ProductsPrices postgresql indexes
create index if not exists indProductsPricesProductCod on ProductsPrices(ProductCod);
create index if not exists indProductsPricesPriceCod on ProductsPrices(PriceCod);
@@ ProductsAlcCodes postgresql create
create table if not exists ProductsAlcCodes(
  AlcCode text,
  ProductCod integer
);
@@ ProductsAlcCodes postgresql indexes
create index if not exists indProductsAlcCodesAlcCode on ProductsAlcCodes(AlcCode);
create index if not exists indProductsAlcCodesProductCod on ProductsAlcCodes(ProductCod);
@@ Barcodes postgresql create
create table if not exists Barcodes(
  Cod text,
  ProductCod integer
);
@@ Barcodes postgresql indexes
create index if not exists indBarcodesCod on Barcodes(Cod);
create index if not exists indBarcodesProductCod on Barcodes(ProductCod);
@@ CheckRows postgresql create
create table if not exists CheckRows(
  Cod SERIAL primary key,
  RowNum integer,
  ProductName text,
  ProductType integer,
  Department integer,
  Nalog integer,
  Barcode text,
  AM text,
  AlcCode text,
  Price double precision,
  Quantity double precision,
  ExtCod text,
  ExchangeCod text,
  ProductCod integer,
  DiscountProc double precision,
  DiscountSumma double precision,
  PayId integer,
  PayInfo text,
  Provider integer,
  ProviderName text,
  PayAcc text,
  PaySum double precision,
  PayKomis double precision,
  PaymentMode integer,
  DiscountType integer,
  Deleted BOOL,
  CheckCod integer
);
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists ProductType integer
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists DiscountType integer
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists Deleted BOOL
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists PaymentMode integer
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists Nalog integer
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists Department integer
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists PayId integer
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists PayInfo text
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists Provider integer
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists ProviderName text
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists PayAcc text
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists PaySum double precision
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists PayKomis double precision
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists ProductName text
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists AlcCode text
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists ExchangeCod text
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists DiscountProc double precision
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists DiscountSumma double precision
@@ CheckRows postgresql upgrade
alter table CheckRows add column if not exists ExtCod text
@@ CheckRows postgresql indexes
create index if not exists indCheckRowsProductType on CheckRows(ProductType);
create index if not exists indCheckRowsAlcCode on CheckRows(AlcCode);
create index if not exists indCheckRowsExchangeCod on CheckRows(ExchangeCod);
create index if not exists indCheckRowsCheckCod on CheckRows(CheckCod);
create index if not exists indCheckRowsOrderNum on CheckRows(RowNum);
create index if not exists indCheckRowsBarcode on CheckRows(Barcode);
create index if not exists indCheckRowsProductCod on CheckRows(ProductCod);
@@ CheckPayTypes postgresql create
create table if not exists CheckPayTypes(
  CheckCod integer,
  PayMethod integer,
  Summa double precision,
  Change double precision,
  RRN text,
  AuthCode text,
  SlipCheque text,
  Paid BOOL
);
@@ CheckPayTypes postgresql upgrade
alter table CheckPayTypes add column if not exists SlipCheque text
@@ CheckPayTypes postgresql upgrade
alter table CheckPayTypes add column if not exists Change double precision
@@ CheckPayTypes postgresql indexes
create index if not exists indCheckPayTypesCheckCod on CheckPayTypes(CheckCod);
create index if not exists indCheckPayTypesPayMethod on CheckPayTypes(PayMethod);
@@ CheckData postgresql create
create table if not exists CheckData(
  Cod SERIAL primary key,
  FSRARID text,
  Smena integer,
  DocDate TIMESTAMP,
  DocNumber integer,
  FDNumber text,
  CheckTypeCod integer,
  StatusCod integer,
  RowsCount integer,
  Summa double precision,
  PayMethod integer,
  FRSerialNumber text,
  FNSerialNumber text,
  FRNumber integer,
  XML text,
  Response text,
  RRN text,
  AuthCode text,
  Kassir text,
  ClientContact text,
  CardNumber text,
  QRPrinted BOOL,
  FRPrinted BOOL,
  Paid BOOL,
  DiscountProc double precision,
  DiscountSumma double precision,
  SNO integer,
  OrderNumber integer,
  ParentCheckCod integer,
  PaymentMode integer,
  ContragentCod integer,
  ContragentINN TEXT,
  ContragentName TEXT,
  Sended BOOL,
  SendedCRPT BOOL,
  FromLayOff BOOL,
  QRCode TEXT,
  DiscountType integer,
  TaskID text,
  KassaNumber integer,
  ID TEXT,
  PrintIntent BOOL,
  Effects integer,
  EGAISState integer
);
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists EGAISState integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists PrintIntent BOOL
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists Effects integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists SendedCRPT BOOL
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists TaskID text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists FromLayOff BOOL
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists DiscountType integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists QRCode TEXT
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists ID TEXT
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists ContragentCod integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists ContragentINN TEXT
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists ContragentName TEXT
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists PaymentMode integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists ParentCheckCod integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists OrderNumber integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists Paid BOOL
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists CardNumber text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists FRSerialNumber text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists ClientContact text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists FRNumber integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists KassaNumber integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists DiscountProc double precision
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists DiscountSumma double precision
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists Kassir text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists AuthCode text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists RRN text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists SNO integer
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists FNSerialNumber text
@@ CheckData postgresql upgrade
alter table CheckData add column if not exists FDNumber text
@@ CheckData postgresql indexes
create index if not exists indCheckDataPrintIntent on CheckData(PrintIntent);
create index if not exists indCheckDataSmena on CheckData(Smena);
create index if not exists indCheckDataDocDate on CheckData(DocDate);
create index if not exists indCheckDataDocNumber on CheckData(DocNumber);
create index if not exists indCheckDataFRSerialNumber on CheckData(FRSerialNumber);
create index if not exists indCheckDataFNSerialNumber on CheckData(FNSerialNumber);
create index if not exists indCheckDataFRNumber on CheckData(FRNumber);
@@ Smena postgresql create
create table if not exists Smena(
  Cod SERIAL primary key,
  FSRARID text,
  DocDate TIMESTAMP,
  DocNumber integer,
  CheckCount integer,
  Summa double precision,
  FRSerialNumber TEXT,
  FNSerialNumber TEXT,
  SendedEGAIS BOOL,
  SendedOffice BOOL
);
@@ Smena postgresql upgrade
alter table Smena add column if not exists FRSerialNumber TEXT
@@ Smena postgresql upgrade
alter table Smena add column if not exists FNSerialNumber TEXT
@@ Smena postgresql upgrade
alter table Smena add column if not exists SendedEGAIS BOOL
@@ Smena postgresql upgrade
alter table Smena add column if not exists SendedOffice BOOL
@@ Smena postgresql indexes
create index if not exists indSmenaDocNumber on Smena(DocNumber);
create index if not exists indSmenaSendedOffice on Smena(SendedOffice);
create index if not exists indSmenaSendedEGAIS on Smena(SendedEGAIS);
create index if not exists indSmenaFRSerialNumber on Smena(FRSerialNumber);
create index if not exists indSmenaFNSerialNumber on Smena(FNSerialNumber);
@@ Users postgresql create
create table if not exists Users(
  Cod SERIAL primary key,
  Name text,
  NameForFR text,
  ExchangeCod text,
  Pass text,
  CardNumber text,
  Admin BOOL,
  Options TEXT
);
@@ Users postgresql upgrade
alter table Users add column if not exists NameForFR text
@@ Users postgresql upgrade
alter table Users add column if not exists ExchangeCod text
@@ Users postgresql upgrade
alter table Users add column if not exists CardNumber text
@@ Users postgresql indexes
create index if not exists indUsersName on Users(Name);
create index if not exists indUsersAdmin on Users(Admin);
create index if not exists indUsersExchangeCod on Users(ExchangeCod);
create index if not exists indUsersCardNumber on Users(CardNumber);
@@ KassaRests postgresql create
create table if not exists KassaRests(
  ProductCod integer,
  RestsDate TIMESTAMP,
  Quantity double precision
);
@@ KassaRests postgresql indexes
create index if not exists indKassaRestsProductCod on KassaRests(ProductCod);
@@ KassaInvent postgresql create
create table if not exists KassaInvent(
  Cod SERIAL primary key,
  DocDate TIMESTAMP,
  AcceptDate TIMESTAMP,
  Accepted BOOL,
  Notes text
);
@@ KassaInvent postgresql indexes
create index if not exists indKassaInventDocDate on KassaInvent(DocDate);
@@ KassaInventRows postgresql create
create table if not exists KassaInventRows(
  Cod SERIAL primary key,
  InventCod integer,
  ProductCod integer,
  Count double precision,
  RealCount double precision,
  Checked BOOL
);
@@ KassaInventRows postgresql indexes
create index if not exists indKassaInventRowsInventCod on KassaInventRows(InventCod);
create index if not exists indKassaInventRowsProductCod on KassaInventRows(ProductCod);
@@ KassaInventMarks postgresql create
create table if not exists KassaInventMarks(
  Cod integer primary key,
  InventCod integer,
  Mark text
);
@@ KassaInventMarks postgresql indexes
create index if not exists indKassaInventMarksInventCod on KassaInventMarks(InventCod);
create index if not exists indKassaInventMarksMark on KassaInventMarks(Mark);
@@ CardTypes postgresql create
create table if not exists CardTypes(
  Cod SERIAL primary key,
  Name text,
  ExchangeCod TEXT,
  DiscountType integer,
  PriceNumber integer,
  DiscountProc double precision,
  Notes text
);
@@ CardTypes postgresql upgrade
alter table CardTypes add column if not exists ExchangeCod TEXT
@@ CardTypes postgresql upgrade
alter table CardTypes add column if not exists DiscountType integer
@@ CardTypes postgresql upgrade
alter table CardTypes add column if not exists PriceNumber integer
@@ CardTypes postgresql indexes
create index if not exists indCardTypesName on CardTypes(Name);
create index if not exists indCardTypesExchangeCod on CardTypes(ExchangeCod);
@@ Cards postgresql create
create table if not exists Cards(
  Cod SERIAL primary key,
  Owner text,
  Number text,
  NumberTo text,
  ExchangeCod text,
  Active BOOL,
  CardTypeCod integer,
  Phone text,
  email text,
  Notes text
);
@@ Cards postgresql upgrade
alter table Cards add column if not exists Phone text
@@ Cards postgresql upgrade
alter table Cards add column if not exists email text
@@ Cards postgresql upgrade
alter table Cards add column if not exists ExchangeCod text
@@ Cards postgresql indexes
create index if not exists indCardsNumber on Cards(Number);
create index if not exists indCardsExchangeCod on Cards(ExchangeCod);
@@ AlcoMRC postgresql create
create table if not exists AlcoMRC(
  Cod SERIAL primary key,
  AlcCode text,
  ProductVCode text,
  Capacity float,
  AlcVolume float,
  ObjectId text,
  StartDate TIMESTAMP,
  Price double precision
);
@@ AlcoMRC postgresql upgrade
alter table AlcoMRC add column if not exists StartDate TIMESTAMP
@@ AlcoMRC postgresql upgrade
alter table AlcoMRC add column if not exists AlcVolume float
@@ AlcoMRC postgresql indexes
create index if not exists indAlcoMRCAlcCode on AlcoMRC(AlcCode);
create index if not exists indAlcoMRCProductVCode on AlcoMRC(ProductVCode);
create index if not exists indAlcoMRCAlcVolume on AlcoMRC(AlcVolume);
create index if not exists indAlcoMRCObjectId on AlcoMRC(ObjectId);
@@ RestDocs postgresql create
create table if not exists RestDocs(
  Cod SERIAL primary key,
  DocDate TIMESTAMP,
  AcceptDate TIMESTAMP,
  Accepted BOOL,
  DocType integer,
  TTNNumber TEXT,
  TTNDate TIMESTAMP,
  Shipper text,
  ShipperCod integer,
  SendedOffice BOOL,
  ObjectID TEXT,
  Notes text
);
@@ RestDocs postgresql upgrade
alter table RestDocs add column if not exists ObjectID TEXT
@@ RestDocs postgresql upgrade
alter table RestDocs add column if not exists SendedOffice BOOL
@@ RestDocs postgresql upgrade
alter table RestDocs add column if not exists ShipperCod integer
@@ RestDocs postgresql indexes
create index if not exists indRestDocsDocDate on RestDocs(DocDate);
create index if not exists indRestDocsDocType on RestDocs(DocType);
create index if not exists indRestDocsTTNDate on RestDocs(TTNDate);
@@ RestDocRows postgresql create
create table if not exists RestDocRows(
  Cod SERIAL primary key,
  RestDocCod integer,
  ProductCod integer,
  Quantity double precision,
  Price double precision,
  PriceRetail double precision,
  Checked BOOL
);
@@ RestDocRows postgresql upgrade
alter table RestDocRows add column if not exists PriceRetail double precision
@@ RestDocRows postgresql indexes
create index if not exists indRestDocRowsRestDocCod on RestDocRows(RestDocCod);
create index if not exists indRestDocRowsProductCod on RestDocRows(ProductCod);
@@ RestsChanges postgresql create
create table if not exists RestsChanges(
  AcceptDate TIMESTAMP,
  ProductCod integer,
  DocCod integer,
  DocType integer,
  Quantity double precision
);
@@ RestsChanges postgresql indexes
create index if not exists indRestsChangesAcceptDate on RestsChanges(AcceptDate);
create index if not exists indRestsChangesProductCod on RestsChanges(ProductCod);
create index if not exists indRestsChangesDocCod on RestsChanges(DocCod);
create index if not exists indRestsChangesDocType on RestsChanges(DocType);
@@ CloudMessages postgresql create
create table if not exists CloudMessages(
  MessageDate TIMESTAMP,
  objectId text,
  Readed BOOL,
  MessageText text
);
@@ CloudMessages postgresql indexes
create index if not exists indCloudMessagesobjectId on CloudMessages(objectId);
create index if not exists indCloudMessagesMessageDate on CloudMessages(MessageDate);
create index if not exists indCloudMessagesReaded on CloudMessages(Readed);
@@ CloudActions postgresql create
create table if not exists CloudActions(
  FromDate TIMESTAMP,
  ToDate TIMESTAMP,
  objectId text,
  AlcCode text,
  MinPrice double precision,
  Price double precision,
  MaxPrice double precision
);
@@ CloudActions postgresql indexes
create index if not exists indCloudActionsobjectId on CloudActions(objectId);
create index if not exists indCloudActionsFromDate on CloudActions(FromDate);
create index if not exists indCloudActionsToDate on CloudActions(ToDate);
create index if not exists indCloudActionsAlcCode on CloudActions(AlcCode);
@@ SaleRestrictDates postgresql create
create table if not exists SaleRestrictDates(
  Cod SERIAL primary key,
  FromDate TIMESTAMP,
  ToDate TIMESTAMP,
  objectId text,
  Message text,
  AlcCode text,
  Alc BOOL,
  Beer BOOL,
  Product BOOL
);
@@ SaleRestrictDates postgresql upgrade
alter table SaleRestrictDates add column if not exists AlcCode text
@@ SaleRestrictDates postgresql indexes
create index if not exists indSaleRestrictDatesobjectId on SaleRestrictDates(objectId);
create index if not exists indSaleRestrictDatesFromDate on SaleRestrictDates(FromDate);
create index if not exists indSaleRestrictDatesToDate on SaleRestrictDates(ToDate);
@@ Contragents postgresql create
create table if not exists Contragents(
  Cod SERIAL primary key,
  ClientRegId text,
  FullName text,
  ShortName text,
  INN text,
  KPP text,
  Adres text,
  Phone text,
  email text,
  DealName text,
  DealNumber text
);
@@ Contragents postgresql upgrade
alter table Contragents add column if not exists Phone text
@@ Contragents postgresql upgrade
alter table Contragents add column if not exists email text
@@ Contragents postgresql upgrade
alter table Contragents add column if not exists DealName text
@@ Contragents postgresql upgrade
alter table Contragents add column if not exists DealNumber text
@@ Contragents postgresql indexes
create index if not exists indContragentsClientRegId on Contragents(ClientRegId);
create index if not exists indContragentsFullName on Contragents(FullName);
create index if not exists indContragentsINN on Contragents(INN);
@@ Certificates postgresql create
create table if not exists Certificates(
  Cod SERIAL primary key,
  Barcode text,
  Status integer,
  TypeCod integer,
  Price double precision,
  Name text
);
@@ Certificates postgresql indexes
create index if not exists indCertificatesBarcode on Certificates(Barcode);
create index if not exists indCertificatesStatus on Certificates(Status);
@@ ProductPLUListTypes postgresql create
create table if not exists ProductPLUListTypes(
  Cod SERIAL primary key,
  Name text,
  OrderNum integer,
  ShowInKassa BOOL
);
@@ ProductPLUListTypes postgresql indexes
create index if not exists indProductPLUListTypesOrderNum on ProductPLUListTypes(OrderNum);
create index if not exists indProductPLUListTypesShowInKassa on ProductPLUListTypes(ShowInKassa);
@@ ProductPLULists postgresql create
create table if not exists ProductPLULists(
  Cod SERIAL primary key,
  ProductPLUListTypeCod integer,
  PLU integer,
  ProductCod integer
);
@@ ProductPLULists postgresql indexes
create index if not exists indProductPLUListsProductPLUListTypeCod on ProductPLULists(ProductPLUListTypeCod);
create index if not exists indProductPLUListsPLU on ProductPLULists(PLU);
create index if not exists indProductPLUListsProductCod on ProductPLULists(ProductCod);
