// https peers are verified: a certificate the client does not trust, or one
// made out to another host, fails the request.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

#include "HttpTestSupport.h"
#include "support/TempDir.h"

namespace kambri {
namespace {

using engine::HttpClient;
using engine::HttpResult;
using namespace kambri::testing;

// A self-signed certificate for `altName` ("IP:127.0.0.1", "DNS:other.example")
// with its key, written as PEM files.
bool makeCertificate(const std::string& altName, const std::string& certPath, const std::string& keyPath) {
  // Both certificates use a P-256 key and act as their own issuer, so the same PEM file can serve
  // as the server's certificate and as the client's CA bundle.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) return false;
  // The version field counts from zero, so 2 means X.509 v3, the version that permits the
  // extensions added below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Validity runs from a minute ago to an hour ahead; the minute keeps a start time equal to the
  // current second from counting as not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("kambri test"),
                             -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Subject and issuer are both this certificate, which is how the extension builder is told that
  // it is self-signed.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, altName},
                            std::pair<int, std::string>{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return false;
    // X509_add_ext stores a copy, so the local extension is still ours to free; -1 appends it.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes after every field is set, because the signature covers them all. X509_sign
  // returns the signature length, so anything above zero is success.
  bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
  FILE* c = std::fopen(certPath.c_str(), "w");
  FILE* k = std::fopen(keyPath.c_str(), "w");
  ok = ok && c && k && PEM_write_X509(c, cert) &&
       PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

// Runs a real TLS server on its own thread, leaving the test thread free to drain the engine queue
// inside get().
class TlsServer {
 public:
  TlsServer(const std::string& cert, const std::string& key) : server_(cert.c_str(), key.c_str()) {
    server_.Get("/ntpjson/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"st\": 1}", "application/json");
    });
    // Binding happens here, before the thread starts, so the port is known to url() as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Polls about 2000 times at 1 ms, until the accept loop reports that it is running.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TlsServer() {
    // stop() makes listen_after_bind() return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }
  bool valid() const { return server_.is_valid() && port_ > 0; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/ntpjson/?1"; }

 private:
  httplib::SSLServer server_;
  int port_ = -1;
  std::thread thread_;
};

TEST(TlsTest, OnlyATrustedCertificateForTheRightHostIsAccepted) {
  engine::testing::TempDir dir;
  ASSERT_TRUE(makeCertificate("IP:127.0.0.1", dir / "good.pem", dir / "good.key"));
  ASSERT_TRUE(makeCertificate("DNS:other.example", dir / "other.pem", dir / "other.key"));

  struct Row {
    const char* name;
    std::string serverCert, serverKey, trusted;
    HttpResult result;
  } rows[] = {
      {"unknown issuer", dir / "good.pem", dir / "good.key", "", HttpResult::TLS_ERROR},
      {"trusted, right host", dir / "good.pem", dir / "good.key", dir / "good.pem", HttpResult::OK},
      {"trusted, wrong host", dir / "other.pem", dir / "other.key", dir / "other.pem", HttpResult::TLS_ERROR},
      {"trusted another certificate", dir / "other.pem", dir / "other.key", dir / "good.pem",
       HttpResult::TLS_ERROR},
  };
  for (const auto& row : rows) {
    TlsServer server(row.serverCert, row.serverKey);
    ASSERT_TRUE(server.valid()) << row.name;
    // The bundle is set before the first request of a fresh client. Destroying the client at the
    // end of each row keeps one row's trust from leaking into the next.
    HttpClient::getInstance().setCaBundle(row.trusted);
    auto r = get(server.url());
    EXPECT_EQ(r.result, row.result) << row.name << ": " << engine::httpResultName(r.result) << " " << r.error;
    HttpClient::destroyInstance();
  }
}

}  // namespace
}  // namespace kambri
